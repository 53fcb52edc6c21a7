// The modifier keys held, as the message loop saw them go down and up: what
// the editor's own keys and the script events read them from.
#pragma once

enum ModifierKeys : int { MODIFIER_SHIFT = 1, MODIFIER_CTRL = 2, MODIFIER_ALT = 4 };

// MODIFIER_* bits; UI thread only.
extern int modifierKeys;
