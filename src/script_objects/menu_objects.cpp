#include "script_objects/menu_objects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editing/edit_control.h"
#include "lauxlib.h"
#include "resources/resource_ids.h"
#include "script/handler_calls.h"
#include "script/script_text.h"
#include "script/run_on_ui_thread.h"
#include "script_objects/accelerator_edits.h"
#include "script_objects/custom_command_table.h"
#include "script_objects/key_descriptions.h"
#include "script_objects/object_helpers.h"
#include "resources/messages.h"

namespace {

constexpr char MENU_CLASS[] = "menuhandle";
constexpr UINT APPEND_POSITION = static_cast<UINT>(-1);

MenuRecord* checkMenu(lua_State* L, int index) {
  return checkObject<MenuRecord>(L, index, MENU_CLASS);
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

int unsupported(lua_State* L) { return luaL_error(L, UNSUPPORTED_OPERATION); }

// Every reading and change of the menus, their shortcuts and the command
// table runs on the UI thread (runOnUiThread); the functions that do it touch
// no Lua state, and the natives around them read their arguments before and
// push their results after, under the lock.

// ---- reading -------------------------------------------------------------

// The item at script position p of menu: p > 0 counts from the start, p < 0
// from the end, 0 is the last item. No value when there is no item there.
std::optional<MenuRecord> itemAt(HMENU menu, lua_Integer p) {
  const int count = GetMenuItemCount(menu);
  const lua_Integer position = p > 0 ? p - 1 : (p < 0 ? count + p : count - 1);
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_SUBMENU;
  if (position < 0 || !GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return std::nullopt;
  if (info.hSubMenu) return MenuRecord{1, menu, reinterpret_cast<UINT_PTR>(info.hSubMenu)};
  return MenuRecord{0, menu, info.wID};
}

// While a box or dialog has the editor's window, no menu command can be
// chosen; a script's does nothing either, rather than open its own dialog in
// the open one's loop.
int sendBuiltinCommand(lua_State* L) {
  const WPARAM id = static_cast<WPARAM>(lua_tointeger(L, lua_upvalueindex(1)));
  runOnUiThread([id] {
    if (IsWindowEnabled(editorWindow())) SendMessageW(editorWindow(), WM_COMMAND, id, 0);
  });
  return 0;
}

// A property as the UI thread reads it, to be pushed under the lock.
struct PropertyValue {
  enum Kind { UNKNOWN, NIL, BOOLEAN, TEXT, SCRIPT_ACTION, BUILTIN_ACTION } kind = UNKNOWN;
  bool truth = false;
  std::wstring text;  // an empty text reads as nil
};

PropertyValue valueOf(PropertyValue::Kind kind) { return {kind, false, {}}; }
PropertyValue booleanValue(bool truth) { return {PropertyValue::BOOLEAN, truth, {}}; }
PropertyValue textValue(std::wstring text) { return {PropertyValue::TEXT, false, std::move(text)}; }

// The state bits of an item as a boolean; nil when the item cannot be read.
PropertyValue stateValue(const MenuRecord& item, UINT bits, bool whenSet) {
  const std::optional<UINT> state = itemState(item);
  if (!state) return valueOf(PropertyValue::NIL);
  return booleanValue(((*state & bits) != 0) == whenSet);
}

enum class MenuProperty { CHECKED, ENABLED, TEXT, ACCELERATOR, ON_ACTION, BUILTIN, NONE };

constexpr NamedProperty<MenuProperty> MENU_PROPERTIES[] = {
    {"checked", MenuProperty::CHECKED},    {"enabled", MenuProperty::ENABLED},
    {"text", MenuProperty::TEXT},          {"accelerator", MenuProperty::ACCELERATOR},
    {"onAction", MenuProperty::ON_ACTION}, {"builtin", MenuProperty::BUILTIN},
};

MenuProperty menuProperty(const char* name) {
  return propertyNamed(name, MENU_PROPERTIES, MenuProperty::NONE);
}

// accelerator, onAction and builtin of a command item that exists.
PropertyValue readCommandProperty(const MenuRecord& item, MenuProperty property) {
  switch (property) {
    case MenuProperty::ACCELERATOR: {
      const std::optional<AcceleratorKeys> keys = findAcceleratorEntry(itemId(item));
      return keys ? textValue(keyDescriptionText(keys->fVirt, keys->key)) : valueOf(PropertyValue::NIL);
    }
    case MenuProperty::ON_ACTION: {
      if (isBuiltin(item)) return valueOf(PropertyValue::BUILTIN_ACTION);
      const HandlerRef* slot = commandSlot(static_cast<int>(item.idOrSubmenu) - CMD_SCRIPT_FIRST);
      return valueOf(slot && slot->isSet() ? PropertyValue::SCRIPT_ACTION : PropertyValue::NIL);
    }
    case MenuProperty::BUILTIN: return booleanValue(isBuiltin(item));
    default: return valueOf(PropertyValue::UNKNOWN);
  }
}

// On the UI thread. UNKNOWN for a name that is no property.
PropertyValue readProperty(const MenuRecord& item, MenuProperty property) {
  switch (property) {
    case MenuProperty::CHECKED: return stateValue(item, MFS_CHECKED, true);
    case MenuProperty::ENABLED: return stateValue(item, MF_GRAYED | MF_DISABLED, false);
    case MenuProperty::TEXT: return textValue(menuItemLabel(item));
    case MenuProperty::NONE: return valueOf(PropertyValue::UNKNOWN);
    default: break;
  }
  // A submenu or a deleted item has no command properties.
  if (item.isSubmenu || !itemExists(item)) return valueOf(PropertyValue::NIL);
  return readCommandProperty(item, property);
}

// +1, or nothing for UNKNOWN.
bool pushPropertyValue(lua_State* L, const MenuRecord& item, const PropertyValue& value) {
  switch (value.kind) {
    case PropertyValue::UNKNOWN: return false;
    case PropertyValue::NIL: lua_pushnil(L); break;
    case PropertyValue::BOOLEAN: lua_pushboolean(L, value.truth); break;
    case PropertyValue::TEXT: pushScriptText(L, value.text); break;
    case PropertyValue::SCRIPT_ACTION: pushAnchored(L, commandAnchorKey(itemId(item))); break;
    case PropertyValue::BUILTIN_ACTION:
      lua_pushinteger(L, static_cast<lua_Integer>(item.idOrSubmenu));
      lua_pushcclosure(L, sendBuiltinCommand, 1);
      break;
  }
  return true;
}

int menuIndex(lua_State* L) {
  const MenuRecord item = *checkMenu(L, 1);
  if (lua_type(L, 2) == LUA_TNUMBER) {
    const lua_Integer p = lua_tointeger(L, 2);
    const std::optional<MenuRecord> found =
        item.isSubmenu ? runOnUiThread([&item, p] { return itemAt(ownMenu(item), p); }) : std::nullopt;
    if (found)
      pushMenuObject(L, *found);
    else
      lua_pushnil(L);
    return 1;
  }
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  const std::string name = lua_tostring(L, 2);
  const MenuProperty property = menuProperty(name.c_str());
  if (property == MenuProperty::ENABLED && item.isSubmenu) unsupported(L);
  const PropertyValue value = runOnUiThread([&item, property] { return readProperty(item, property); });
  if (pushPropertyValue(L, item, value)) return 1;
  if (!luaL_getmetafield(L, 1, name.c_str())) lua_pushnil(L);
  return 1;
}

// ---- writing -------------------------------------------------------------

bool commandExists(const MenuRecord& item) {
  return commandSlot(static_cast<int>(item.idOrSubmenu) - CMD_SCRIPT_FIRST) && itemExists(item);
}

// The function is anchored under the id before the slot names it, so the
// command never runs a function that is not there; the item is checked
// again, since another script may run while this one waits for the UI thread.
void setOnAction(lua_State* L, const MenuRecord& item) {
  if (item.isSubmenu || isBuiltin(item)) unsupported(L);
  luaL_checktype(L, 3, LUA_TFUNCTION);
  if (!runOnUiThread([&item] { return commandExists(item); })) return;
  anchorHandler(L, commandAnchorKey(itemId(item)), 3);
  const void* identity = lua_topointer(L, 3);
  runOnUiThread([&item, identity] {
    if (commandExists(item))
      setCommandHandler(*commandSlot(static_cast<int>(item.idOrSubmenu) - CMD_SCRIPT_FIRST), identity);
  });
}

void setAccelerator(lua_State* L, const MenuRecord& item) {
  const std::string description = luaL_checkstring(L, 3);
  if (item.isSubmenu) return;
  runOnUiThread([&item, &description] {
    std::optional<AcceleratorKeys> keys = parseKeyDescription(description.c_str());
    if (!keys || !itemExists(item)) return;
    removeAcceleratorEntry(itemId(item));
    addAcceleratorEntry(keys->fVirt, keys->key, itemId(item));
    setMenuItemText(item, std::nullopt, keys->fVirt, keys->key);
  });
}

int menuNewIndex(lua_State* L) {
  const MenuRecord item = *checkMenu(L, 1);
  const MenuProperty property =
      lua_type(L, 2) == LUA_TSTRING ? menuProperty(lua_tostring(L, 2)) : MenuProperty::NONE;
  if (property == MenuProperty::CHECKED || property == MenuProperty::ENABLED) {
    if (item.isSubmenu) unsupported(L);
    const bool on = checkBoolean(L, 3);
    const bool checked = property == MenuProperty::CHECKED;
    runOnUiThread([&item, on, checked] {
      if (checked)
        CheckMenuItem(item.parentMenu, itemId(item), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
      else
        EnableMenuItem(item.parentMenu, itemId(item), MF_BYCOMMAND | (on ? MF_ENABLED : MF_DISABLED));
    });
  } else if (property == MenuProperty::TEXT) {
    const std::wstring label = checkWide(L, 3);
    runOnUiThread([&item, &label] {
      if (item.parentMenu && itemExists(item))
        setMenuItemText(item, label, LOOK_UP_SHORTCUT, LOOK_UP_SHORTCUT);
    });
  } else if (property == MenuProperty::ON_ACTION) {
    setOnAction(L, item);
  } else if (property == MenuProperty::ACCELERATOR) {
    setAccelerator(L, item);
  } else {
    luaL_argerror(L, 2, UNKNOWN_PROPERTY);
  }
  return 0;
}

// ---- methods -------------------------------------------------------------

// Where add and addSubMenu put a new item: [position], label.
struct NewItemPlace {
  HMENU menu;
  // Absent, 0 and -1 append; p > 0 makes the new item item p; p < -1 inserts
  // before position count + p.
  lua_Integer p;
  std::wstring label;
  int nextArgument;
};

// Reads the position (present when argument 2 is a number) and the label. No
// value for a command item, which has no items.
std::optional<NewItemPlace> readNewItemPlace(lua_State* L) {
  const MenuRecord self = *checkMenu(L, 1);
  if (!self.isSubmenu) return std::nullopt;
  NewItemPlace place{ownMenu(self), 0, {}, 2};
  if (lua_type(L, 2) == LUA_TNUMBER) place.p = lua_tointeger(L, place.nextArgument++);
  place.label = checkWide(L, place.nextArgument++);
  return place;
}

// Kept within the menu, as the items of choice windows are: far before the
// start is first, far past the end last.
UINT insertPosition(const NewItemPlace& place) {
  const lua_Integer count = std::max(0, GetMenuItemCount(place.menu));
  if (place.p > 0) return static_cast<UINT>(std::min(place.p - 1, count));
  if (place.p < -1) return static_cast<UINT>(std::max<lua_Integer>(count + place.p, 0));
  return APPEND_POSITION;
}

// Inserts the command item of id with its shortcut; on failure the id and the
// shortcut are given back.
bool insertCommandItem(const NewItemPlace& place, WORD id, const std::string& description) {
  const std::optional<AcceleratorKeys> keys = parseKeyDescription(description.c_str());
  std::wstring text = place.label;
  if (keys) {
    addAcceleratorEntry(keys->fVirt, keys->key, id);
    text = itemTextWithKey(text, keys->fVirt, keys->key);
  }
  if (!InsertMenuW(place.menu, insertPosition(place), MF_BYPOSITION | MF_STRING, id, text.c_str())) {
    if (keys) removeAcceleratorEntry(id);
    releaseCommandSlot(id);
    return false;
  }
  DrawMenuBar(editorWindow());
  return true;
}

enum class NewSlot { NO_MENU, NONE_LEFT, TAKEN };

void releaseAnchor(lua_State* L, int commandId) {
  lua_pushnil(L);
  anchorHandler(L, commandAnchorKey(commandId), -1);
  lua_pop(L, 1);
}

// The slot is taken first, the function anchored under its id next, and only
// then can a menu item or a shortcut send the command.
int menuAdd(lua_State* L) {
  std::optional<NewItemPlace> place = readNewItemPlace(L);
  if (!place) return 0;
  int arg = place->nextArgument;
  // No description reads as an empty one, which names no key.
  const std::string description = lua_isstring(L, arg) ? lua_tostring(L, arg++) : "";
  const int function = arg;
  luaL_checktype(L, function, LUA_TFUNCTION);
  const void* identity = lua_topointer(L, function);
  int slot = 0;
  const NewSlot taken = runOnUiThread([&place, identity, &slot] {
    if (!IsMenu(place->menu)) return NewSlot::NO_MENU;
    const std::optional<int> free = allocCommandSlot(identity);
    slot = free.value_or(0);
    return free ? NewSlot::TAKEN : NewSlot::NONE_LEFT;
  });
  if (taken == NewSlot::NO_MENU) return 0;
  if (taken == NewSlot::NONE_LEFT) return luaL_error(L, NO_MENU_COMMAND_LEFT);
  const WORD id = static_cast<WORD>(CMD_SCRIPT_FIRST + slot);
  anchorHandler(L, commandAnchorKey(id), function);
  if (!runOnUiThread([&place, id, &description] { return insertCommandItem(*place, id, description); })) {
    releaseAnchor(L, id);
    return 0;
  }
  pushMenuObject(L, MenuRecord{0, place->menu, id});
  return 1;
}

HMENU insertSubmenu(const NewItemPlace& place) {
  if (!IsMenu(place.menu)) return nullptr;
  HMENU submenu = CreateMenu();
  if (!InsertMenuW(place.menu, insertPosition(place), MF_BYPOSITION | MF_POPUP | MF_STRING,
                   reinterpret_cast<UINT_PTR>(submenu), place.label.c_str())) {
    DestroyMenu(submenu);
    return nullptr;
  }
  DrawMenuBar(editorWindow());
  return submenu;
}

int menuAddSubMenu(lua_State* L) {
  std::optional<NewItemPlace> place = readNewItemPlace(L);
  if (!place) return 0;
  HMENU submenu = runOnUiThread([&place] { return insertSubmenu(*place); });
  if (!submenu) return 0;
  pushMenuObject(L, MenuRecord{1, place->menu, reinterpret_cast<UINT_PTR>(submenu)});
  return 1;
}

// Frees the id and the first shortcut of a command that leaves the menu, and
// notes a script command, whose function is then released.
void releaseCommand(UINT id, std::vector<int>& released) {
  releaseCommandSlot(static_cast<int>(id));
  removeAcceleratorEntry(static_cast<WORD>(id));
  if (id >= CMD_SCRIPT_FIRST) released.push_back(static_cast<int>(id));
}

// A submenu takes its items with it: the script commands among them give
// back their ids and shortcuts, or the shortcuts would still run them.
void releaseScriptCommandsIn(HMENU menu, std::vector<int>& released) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, position, TRUE, &info)) continue;
    if (info.hSubMenu)
      releaseScriptCommandsIn(info.hSubMenu, released);
    else if (info.wID >= CMD_SCRIPT_FIRST)
      releaseCommand(info.wID, released);
  }
}

// Deletes item from menu (found by command, in nested submenus too); nothing
// happens when it is not there. The script commands that left, for their
// functions to be released.
std::vector<int> deleteItem(HMENU menu, const MenuRecord& item) {
  std::vector<int> released;
  if (!holdsItem(menu, itemId(item))) return released;
  if (item.isSubmenu) releaseScriptCommandsIn(ownMenu(item), released);
  if (!DeleteMenu(menu, itemId(item), MF_BYCOMMAND)) return released;
  if (!item.isSubmenu) releaseCommand(itemId(item), released);
  DrawMenuBar(editorWindow());
  return released;
}

// The menu and the shortcuts have let go of the commands first, so nothing
// can send them once their functions are gone.
void removeItem(lua_State* L, HMENU menu, const MenuRecord& item) {
  for (int id : runOnUiThread([menu, &item] { return deleteItem(menu, item); })) releaseAnchor(L, id);
}

int menuRemove(lua_State* L) {
  const MenuRecord self = *checkMenu(L, 1);
  if (lua_isnoneornil(L, 2)) {
    if (self.parentMenu)
      removeItem(L, self.parentMenu, self);
    else
      runOnUiThread([] { DrawMenuBar(editorWindow()); });
    return 0;
  }
  const MenuRecord item = *checkMenu(L, 2);
  if (!self.isSubmenu) return 0;
  removeItem(L, ownMenu(self), item);
  lua_pushvalue(L, 1);
  return 1;
}

int menuLength(lua_State* L) {
  const MenuRecord self = *checkMenu(L, 1);
  if (self.isSubmenu)
    lua_pushinteger(L, std::max(runOnUiThread([&self] { return GetMenuItemCount(ownMenu(self)); }), 0));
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
  HMENU bar = GetMenu(editorWindow());
  if (!bar) return false;
  pushMenuObject(L, MenuRecord{1, nullptr, reinterpret_cast<UINT_PTR>(bar)});
  return true;
}

namespace {

const luaL_Reg MENU_METHODS[] = {
    {"add", menuAdd},       {"addSubMenu", menuAddSubMenu}, {"remove", menuRemove}, {"__len", menuLength},
    {"__index", menuIndex}, {"__newindex", menuNewIndex},   {nullptr, nullptr}};

}  // namespace

void registerMenuHandles(lua_State* L) {
  registerClass(L, MENU_CLASS, MENU_METHODS);
  lua_pop(L, 1);
}
