// "menuhandle" objects: the scripts' view of the main window's menu bar, its
// submenus and items. An object names its item by command in its parent menu,
// so it stays valid while items come and go around it, and refers to nothing
// once its own item is deleted (reads give nil, writes do nothing).
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lua.h"

// The block of a "menuhandle" object.
struct MenuRecord {
  std::int32_t isSubmenu;  // nonzero for a menu with items of its own: a submenu item or the menu bar
  HMENU parentMenu;        // the menu holding the item; null for the menu bar
  UINT_PTR idOrSubmenu;    // a command item's id, or the handle of the object's own menu
};

// fVirt and key of setMenuItemText meaning "the command's first shortcut".
constexpr int LOOK_UP_SHORTCUT = -1;

// Makes the "menuhandle" metatable with its methods and metamethods.
void registerMenuHandles(lua_State* L);
// Pushes the object of the main window's menu bar and returns true; pushes
// nothing and returns false when the window has no menu.
bool menubarObject(lua_State* L);

// label, then U+0008 and the shortcut's text when there is a shortcut.
std::wstring itemTextWithKey(const std::wstring& label, int fVirt, int key);
// The item's text up to its U+0008; empty when the item cannot be read.
std::wstring menuItemLabel(const MenuRecord& item);
// Gives the item the label (its current one when none is given) and the
// shortcut text of fVirt and key, or of the command's first shortcut for
// LOOK_UP_SHORTCUT (never for a submenu item).
void setMenuItemText(const MenuRecord& item, const std::optional<std::wstring>& label, int fVirt,
                     int key);
