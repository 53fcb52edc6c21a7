#include "script_objects/menu_objects.h"

#include <algorithm>
#include <string_view>

#include "app/editor_state.h"
#include "lauxlib.h"
#include "resources/resource_ids.h"
#include "script/handler_calls.h"
#include "script/object_helpers.h"
#include "script/script_text.h"
#include "script_objects/accelerator_edits.h"
#include "script_objects/custom_command_table.h"
#include "script_objects/key_descriptions.h"

namespace {

constexpr char MENU_CLASS[] = "menuhandle";
constexpr UINT APPEND_POSITION = static_cast<UINT>(-1);

MenuRecord* checkMenu(lua_State* L, int index) {
  return static_cast<MenuRecord*>(luaL_checkudata(L, index, MENU_CLASS));
}

void pushMenuObject(lua_State* L, const MenuRecord& record) {
  newObject(L, &record, sizeof record, MENU_CLASS);
}

HMENU ownMenu(const MenuRecord& item) { return reinterpret_cast<HMENU>(item.idOrSubmenu); }
UINT itemId(const MenuRecord& item) { return static_cast<UINT>(item.idOrSubmenu); }
bool isBuiltin(const MenuRecord& item) { return item.idOrSubmenu < CMD_SCRIPT_FIRST; }

// Whether menu, or a menu nested in it, holds the item of this id (the system
// finds a submenu item by the handle of its menu).
bool holdsItem(HMENU menu, UINT id) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID;
  return GetMenuItemInfoW(menu, id, FALSE, &info);
}

// Whether the item is still in its menu; the menu bar is while its menu exists.
bool itemExists(const MenuRecord& item) {
  return item.parentMenu ? holdsItem(item.parentMenu, itemId(item)) : IsMenu(ownMenu(item));
}

std::optional<UINT> itemState(const MenuRecord& item) {
  if (!item.parentMenu) return std::nullopt;
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  if (!GetMenuItemInfoW(item.parentMenu, itemId(item), FALSE, &info)) return std::nullopt;
  return info.fState;
}

int unsupported(lua_State* L) { return luaL_error(L, "unsupported operation"); }

// ---- reading -------------------------------------------------------------

// Pushes the object of the item at script position p of menu: p > 0 counts
// from the start, p < 0 from the end, 0 is the last item. nil when there is
// no item there. +1.
void pushItemAt(lua_State* L, HMENU menu, lua_Integer p) {
  const int count = GetMenuItemCount(menu);
  const lua_Integer position = p > 0 ? p - 1 : (p < 0 ? count + p : count - 1);
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_SUBMENU;
  if (position < 0 || !GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) {
    lua_pushnil(L);
    return;
  }
  if (info.hSubMenu)
    pushMenuObject(L, MenuRecord{1, menu, reinterpret_cast<UINT_PTR>(info.hSubMenu)});
  else
    pushMenuObject(L, MenuRecord{0, menu, info.wID});
}

int sendBuiltinCommand(lua_State* L) {
  const WPARAM id = static_cast<WPARAM>(lua_tointeger(L, lua_upvalueindex(1)));
  SendMessageW(editor.mainWindow, WM_COMMAND, id, 0);
  return 0;
}

// The function of a command item: the script's own, or for a built-in item
// one that runs the command as the menu would. +1.
void pushOnAction(lua_State* L, const MenuRecord& item) {
  if (!isBuiltin(item)) {
    const HandlerRef* slot = commandSlot(static_cast<int>(item.idOrSubmenu) - CMD_SCRIPT_FIRST);
    if (slot && slot->isSet())
      pushHandler(L, *slot);
    else
      lua_pushnil(L);
    return;
  }
  lua_pushinteger(L, static_cast<lua_Integer>(item.idOrSubmenu));
  lua_pushcclosure(L, sendBuiltinCommand, 1);
}

// Pushes the value of a named property; false when the name is none of them.
bool pushProperty(lua_State* L, const MenuRecord& item, std::string_view name) {
  if (name == "checked") {
    std::optional<UINT> state = itemState(item);
    if (state)
      lua_pushboolean(L, (*state & MFS_CHECKED) != 0);
    else
      lua_pushnil(L);
  } else if (name == "enabled") {
    if (item.isSubmenu) unsupported(L);
    std::optional<UINT> state = itemState(item);
    if (state)
      lua_pushboolean(L, (*state & (MF_GRAYED | MF_DISABLED)) == 0);
    else
      lua_pushnil(L);
  } else if (name == "text") {
    pushScriptText(L, menuItemLabel(item));
  } else if (item.isSubmenu || !itemExists(item)) {
    if (name != "accelerator" && name != "onAction" && name != "builtin") return false;
    lua_pushnil(L);
  } else if (name == "accelerator") {
    std::optional<AcceleratorKeys> keys = findAcceleratorEntry(itemId(item));
    if (keys)
      pushScriptText(L, keyDescriptionText(keys->fVirt, keys->key));
    else
      lua_pushnil(L);
  } else if (name == "onAction") {
    pushOnAction(L, item);
  } else if (name == "builtin") {
    lua_pushboolean(L, isBuiltin(item));
  } else {
    return false;
  }
  return true;
}

int menuIndex(lua_State* L) {
  const MenuRecord item = *checkMenu(L, 1);
  if (lua_type(L, 2) == LUA_TNUMBER) {
    if (item.isSubmenu)
      pushItemAt(L, ownMenu(item), lua_tointeger(L, 2));
    else
      lua_pushnil(L);
    return 1;
  }
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  const char* name = lua_tostring(L, 2);
  if (pushProperty(L, item, name)) return 1;
  if (!luaL_getmetafield(L, 1, name)) lua_pushnil(L);
  return 1;
}

// ---- writing -------------------------------------------------------------

void setOnAction(lua_State* L, const MenuRecord& item) {
  if (item.isSubmenu || isBuiltin(item)) unsupported(L);
  luaL_checktype(L, 3, LUA_TFUNCTION);
  HandlerRef* slot = commandSlot(static_cast<int>(item.idOrSubmenu) - CMD_SCRIPT_FIRST);
  if (!slot || !itemExists(item)) return;
  anchorHandler(L, slot->anchorKey, 3);
  setCommandHandler(*slot, lua_topointer(L, 3));
}

void setAccelerator(lua_State* L, const MenuRecord& item) {
  const char* description = luaL_checkstring(L, 3);
  if (item.isSubmenu) return;
  std::optional<AcceleratorKeys> keys = parseKeyDescription(description);
  if (!keys || !itemExists(item)) return;
  removeAcceleratorEntry(itemId(item));
  addAcceleratorEntry(keys->fVirt, keys->key, itemId(item));
  setMenuItemText(item, std::nullopt, keys->fVirt, keys->key);
}

int menuNewIndex(lua_State* L) {
  const MenuRecord item = *checkMenu(L, 1);
  const std::string_view name = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
  if (name == "checked" || name == "enabled") {
    if (item.isSubmenu) unsupported(L);
    const bool on = checkBoolean(L, 3);
    if (name == "checked")
      CheckMenuItem(item.parentMenu, itemId(item), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    else
      EnableMenuItem(item.parentMenu, itemId(item), MF_BYCOMMAND | (on ? MF_ENABLED : MF_DISABLED));
  } else if (name == "text") {
    const std::wstring label = checkWide(L, 3);
    if (item.parentMenu && itemExists(item))
      setMenuItemText(item, label, LOOK_UP_SHORTCUT, LOOK_UP_SHORTCUT);
  } else if (name == "onAction") {
    setOnAction(L, item);
  } else if (name == "accelerator") {
    setAccelerator(L, item);
  } else {
    luaL_argerror(L, 2, "unknown property");
  }
  return 0;
}

// ---- methods -------------------------------------------------------------

// Where add and addSubMenu put a new item: [position], label.
struct NewItemPlace {
  HMENU menu;
  UINT position;
  std::wstring label;
  int nextArgument;
};

// Reads the position (present when argument 2 is a number: absent, 0 and -1
// append; p > 0 makes the new item item p; p < -1 inserts before position
// count + p) and the label. No value for a command item, which has no items.
std::optional<NewItemPlace> readNewItemPlace(lua_State* L) {
  const MenuRecord self = *checkMenu(L, 1);
  if (!self.isSubmenu) return std::nullopt;
  NewItemPlace place{ownMenu(self), APPEND_POSITION, {}, 2};
  if (lua_type(L, 2) == LUA_TNUMBER) {
    const lua_Integer p = lua_tointeger(L, place.nextArgument++);
    if (p > 0)
      place.position = static_cast<UINT>(p - 1);
    else if (p < -1)
      place.position = static_cast<UINT>(GetMenuItemCount(place.menu) + p);
  }
  place.label = checkWide(L, place.nextArgument++);
  return place;
}

int menuAdd(lua_State* L) {
  std::optional<NewItemPlace> place = readNewItemPlace(L);
  if (!place) return 0;
  int arg = place->nextArgument;
  // No description reads as an empty one, which names no key.
  const char* description = lua_isstring(L, arg) ? lua_tostring(L, arg++) : "";
  const int function = arg;
  luaL_checktype(L, function, LUA_TFUNCTION);
  if (!IsMenu(place->menu)) return 0;

  const std::optional<int> slot = allocCommandSlot(lua_topointer(L, function));
  if (!slot) return luaL_error(L, "no command id left for a menu item");
  const WORD id = static_cast<WORD>(CMD_SCRIPT_FIRST + *slot);
  const std::optional<AcceleratorKeys> keys = parseKeyDescription(description);
  std::wstring text = place->label;
  if (keys) {
    addAcceleratorEntry(keys->fVirt, keys->key, id);
    text = itemTextWithKey(text, keys->fVirt, keys->key);
  }
  if (!InsertMenuW(place->menu, place->position, MF_BYPOSITION | MF_STRING, id, text.c_str())) {
    if (keys) removeAcceleratorEntry(id);
    releaseCommandSlot(id);
    return 0;
  }
  DrawMenuBar(editor.mainWindow);
  anchorHandler(L, commandSlot(*slot)->anchorKey, function);
  pushMenuObject(L, MenuRecord{0, place->menu, id});
  return 1;
}

int menuAddSubMenu(lua_State* L) {
  std::optional<NewItemPlace> place = readNewItemPlace(L);
  if (!place || !IsMenu(place->menu)) return 0;
  HMENU submenu = CreateMenu();
  if (!InsertMenuW(place->menu, place->position, MF_BYPOSITION | MF_POPUP | MF_STRING,
                   reinterpret_cast<UINT_PTR>(submenu), place->label.c_str())) {
    DestroyMenu(submenu);
    return 0;
  }
  DrawMenuBar(editor.mainWindow);
  pushMenuObject(L, MenuRecord{1, place->menu, reinterpret_cast<UINT_PTR>(submenu)});
  return 1;
}

// Frees the id and the first shortcut of a command that leaves the menu.
void releaseCommand(UINT id) {
  releaseCommandSlot(static_cast<int>(id));
  removeAcceleratorEntry(static_cast<WORD>(id));
}

// A submenu takes its items with it: the script commands among them give
// back their ids and shortcuts, or the shortcuts would still run them.
void releaseScriptCommandsIn(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, position, TRUE, &info)) continue;
    if (info.hSubMenu)
      releaseScriptCommandsIn(info.hSubMenu);
    else if (info.wID >= CMD_SCRIPT_FIRST)
      releaseCommand(info.wID);
  }
}

// Deletes item from menu (found by command, in nested submenus too); nothing
// happens when it is not there.
void deleteItem(HMENU menu, const MenuRecord& item) {
  if (!holdsItem(menu, itemId(item))) return;
  if (item.isSubmenu) releaseScriptCommandsIn(ownMenu(item));
  if (!DeleteMenu(menu, itemId(item), MF_BYCOMMAND)) return;
  if (!item.isSubmenu) releaseCommand(itemId(item));
  DrawMenuBar(editor.mainWindow);
}

int menuRemove(lua_State* L) {
  const MenuRecord self = *checkMenu(L, 1);
  if (lua_isnoneornil(L, 2)) {
    if (self.parentMenu)
      deleteItem(self.parentMenu, self);
    else
      DrawMenuBar(editor.mainWindow);
    return 0;
  }
  const MenuRecord item = *checkMenu(L, 2);
  if (!self.isSubmenu) return 0;
  deleteItem(ownMenu(self), item);
  lua_pushvalue(L, 1);
  return 1;
}

int menuLength(lua_State* L) {
  const MenuRecord self = *checkMenu(L, 1);
  if (self.isSubmenu)
    lua_pushinteger(L, std::max(GetMenuItemCount(ownMenu(self)), 0));
  else
    lua_pushboolean(L, false);
  return 1;
}

}  // namespace

std::wstring itemTextWithKey(const std::wstring& label, int fVirt, int key) {
  if (fVirt <= 0 && key <= 0) return label;
  return label + L'\b' + keyDescriptionText(static_cast<BYTE>(fVirt), static_cast<WORD>(key));
}

std::wstring menuItemLabel(const MenuRecord& item) {
  if (!item.parentMenu) return {};
  const int length = GetMenuStringW(item.parentMenu, itemId(item), nullptr, 0, MF_BYCOMMAND);
  if (length <= 0) return {};
  std::wstring text(length + 1, L'\0');
  text.resize(GetMenuStringW(item.parentMenu, itemId(item), text.data(), length + 1, MF_BYCOMMAND));
  return text.substr(0, text.find(L'\b'));
}

void setMenuItemText(const MenuRecord& item, const std::optional<std::wstring>& label, int fVirt,
                     int key) {
  const std::wstring newLabel = label ? *label : menuItemLabel(item);
  if (fVirt == LOOK_UP_SHORTCUT && key == LOOK_UP_SHORTCUT) {
    fVirt = key = 0;
    if (!item.isSubmenu)
      if (std::optional<AcceleratorKeys> keys = findAcceleratorEntry(itemId(item))) {
        fVirt = keys->fVirt;
        key = keys->key;
      }
  }
  const std::wstring text = itemTextWithKey(newLabel, fVirt, key);
  // The flags replace the item's state too: carry its check mark and
  // disabled state over, or a new text would clear them.
  const UINT state = itemState(item).value_or(0) & (MF_CHECKED | MF_DISABLED | MF_GRAYED);
  const UINT flags = MF_BYCOMMAND | MF_STRING | (item.isSubmenu ? MF_POPUP : 0) | state;
  ModifyMenuW(item.parentMenu, itemId(item), flags, item.idOrSubmenu, text.c_str());
}

bool menubarObject(lua_State* L) {
  HMENU bar = GetMenu(editor.mainWindow);
  if (!bar) return false;
  pushMenuObject(L, MenuRecord{1, nullptr, reinterpret_cast<UINT_PTR>(bar)});
  return true;
}

void registerMenuHandles(lua_State* L) {
  registerClass(L, MENU_CLASS);
  const luaL_Reg fields[] = {{"add", menuAdd},         {"addSubMenu", menuAddSubMenu},
                             {"remove", menuRemove},   {"__len", menuLength},
                             {"__index", menuIndex},   {"__newindex", menuNewIndex}};
  for (const luaL_Reg& field : fields) {
    lua_pushcclosure(L, field.func, 0);
    lua_setfield(L, -2, field.name);
  }
  lua_pop(L, 1);
}
