// Popups of the menus found by a command they hold, so no code depends on
// where a popup stands in its menu.
#pragma once
#include <windows.h>

// The popup at or below menu that holds an item with this command id; null
// when none does.
HMENU popupHolding(HMENU menu, UINT command);
