/*
 * Defines the one shared handler table, whose handlers start out doing nothing.
 */
#include "editing/editing_events.h"

EditingEvents editingEvents;
