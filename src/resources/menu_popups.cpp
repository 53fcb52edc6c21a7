/*
 * Searches a menu tree depth first for a command; a null submenu counts zero items, ending that
 * branch.
 */
#include "resources/menu_popups.h"

HMENU popupHolding(HMENU menu, UINT command) {
  const int count = menu ? GetMenuItemCount(menu) : 0;
  for (int position = 0; position < count; ++position) {
    if (GetMenuItemID(menu, position) == command) return menu;
    if (HMENU found = popupHolding(GetSubMenu(menu, position), command)) return found;
  }
  return nullptr;
}
