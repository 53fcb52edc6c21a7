/*
 * Defines the shared modifier bits, with none held at start.
 */
#include "editing/modifier_keys.h"

int modifierKeys = 0;
