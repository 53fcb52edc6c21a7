/*
 * Defines the single shared record, which starts from its members' default values.
 */
#include "app/editor_state.h"

EditorState editor;
