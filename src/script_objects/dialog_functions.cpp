#include "script_objects/dialog_functions.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "document/file_dialog.h"
#include "editing/edit_control.h"
#include "lauxlib.h"
#include "script/script_activity.h"
#include "script/memory_reserve.h"
#include "script/run_on_ui_thread.h"
#include "script/script_lock.h"
#include "script/script_text.h"
#include "script_objects/choice_window.h"
#include "script_objects/object_helpers.h"
#include "script_objects/output_window.h"
#include "script_objects/prompt_dialog.h"

namespace {

// While a box or dialog of the editor is open, its window is disabled and the
// open one's loop runs the UI thread's scripts: a dialog they opened would
// run inside that loop, and the open one would take its buttons while it
// cannot end (common dialogs do not survive that). Such a dialog is not
// shown and gives its cancelled result.
bool wouldNestDialogs() { return scriptLock().onUiThread() && !IsWindowEnabled(editorWindow()); }

constexpr DWORD DIALOG_OPEN_POLL_MS = 100;

// The UI thread owns every window, a background run's dialogs too: the
// system lays out their text with caches of its own that two threads must
// not use at once (under Wine they were corrupted and the editor fell).
// A background run's dialog waits while another is open, so the user meets
// one at a time and none opens inside another's loop; Ctrl+Break ends the
// wait, with the cancelled result.
template <typename Show>
auto showOnUiThread(Show&& show) -> decltype(show()) {
  using Result = decltype(show());
  if (scriptLock().onUiThread()) return show();
  for (;;) {
    std::optional<Result> shown = runOnUiThread([&]() -> std::optional<Result> {
      if (!IsWindowEnabled(editorWindow())) return std::nullopt;
      return show();
    });
    if (shown) return std::move(*shown);
    if (waitUnlessInterrupted(DIALOG_OPEN_POLL_MS)) return Result{};
  }
}

// A window's title, which the system keeps (and under Wine hands the X
// server) whole: one of tens of millions of characters ends the program there
// without a word. A title is one line to read; the rest is left out.
constexpr size_t TITLE_UNITS = 1024;

// A box's message or a window's label is laid out whole before the window
// shows: one of tens of millions of characters kept the editor busy for
// minutes. No screen shows more than this; the rest is left out.
constexpr size_t SHOWN_TEXT_UNITS = 32768;

std::wstring leadingUnits(std::wstring text, size_t units) {
  if (text.size() > units) text.resize(units);
  return text;
}

std::wstring shownText(std::wstring text) { return leadingUnits(std::move(text), SHOWN_TEXT_UNITS); }

std::wstring optTitle(lua_State* L, int index, const char* fallback) {
  return leadingUnits(optWide(L, index, fallback), TITLE_UNITS);
}

// The index must be absolute, since the key and value pushed here would shift a relative one.
// Entries come in the order of lua_next, which Lua leaves unspecified even for numbered keys.
std::vector<std::wstring> historyEntries(lua_State* L, int index) {
  std::vector<std::wstring> entries;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    std::optional<std::wstring> text = valueText(L, -1);
    if (text && !text->empty()) entries.push_back(std::move(*text));
    // Pops the value only; lua_next needs the key to find the next entry.
    lua_pop(L, 1);
  }
  return entries;
}

// The items at 1, 2, 3, ... up to the first nil. Every entry keeps its place,
// so the number a choice gives back is the item's index in the table: values
// without text (booleans, tables, functions) show as empty lines.
std::vector<std::wstring> choiceItems(lua_State* L, int index) {
  std::vector<std::wstring> items;
  for (int i = 1;; ++i) {
    lua_rawgeti(L, index, i);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      return items;
    }
    // With "a", false, "c" the list shows "a", an empty line and "c", so picking "c" still returns
    // 3.
    items.push_back(valueText(L, -1).value_or(std::wstring()));
    lua_pop(L, 1);
  }
}

int fileDialog(lua_State* L, bool forOpening) {
  const std::wstring name = optWide(L, 1, "");
  const std::wstring title = optTitle(L, 2, "");
  std::optional<std::wstring> path;
  if (wouldNestDialogs()) return 0;
  reserveForScriptWindow(L);
  {
    WaitingForUser wait;
    path = showOnUiThread([&] {
      return chooseFileName(name.empty() ? nullptr : name.c_str(), title.empty() ? nullptr : title.c_str(),
                            forOpening);
    });
  }
  if (!path) return 0;
  pushScriptText(L, *path);
  return 1;
}

}  // namespace

int luaAlert(lua_State* L) {
  const std::wstring text = shownText(valueText(L, 1).value_or(L"NIL"));
  const std::wstring title = optTitle(L, 2, "Information");
  if (wouldNestDialogs()) return 0;
  reserveForScriptWindow(L);
  WaitingForUser wait;
  showOnUiThread([&] { return MessageBoxW(editorWindow(), text.c_str(), title.c_str(), MB_ICONINFORMATION); });
  return 0;
}

int luaConfirm(lua_State* L) {
  const std::wstring text = shownText(checkWide(L, 1));
  const std::wstring title = optTitle(L, 2, "Question");
  int answer = 0;
  if (!wouldNestDialogs()) {
    reserveForScriptWindow(L);
    WaitingForUser wait;
    answer = showOnUiThread(
        [&] { return MessageBoxW(editorWindow(), text.c_str(), title.c_str(), MB_ICONWARNING | MB_YESNO); });
  }
  lua_pushboolean(L, answer == IDYES);
  return 1;
}

int luaPrompt(lua_State* L) {
  PromptParams params;
  params.label = shownText(checkWide(L, 1));
  params.defaultEntry = optWide(L, 2, "");
  params.title = optTitle(L, 3, "Input request");
  if (!lua_isnoneornil(L, 4)) {
    if (!lua_istable(L, 4)) luaL_typerror(L, 4, "table");
    params.history = historyEntries(L, 4);
  }
  std::optional<std::wstring> entry;
  if (wouldNestDialogs()) return 0;
  reserveForScriptWindow(L);
  {
    WaitingForUser wait;
    entry = showOnUiThread([&] { return runPromptDialog(params); });
  }
  if (!entry) return 0;
  pushScriptText(L, *entry);
  return 1;
}

int luaOutput(lua_State* L) {
  const std::wstring label = shownText(checkWide(L, 1));
  const std::wstring text = checkWideWithin(L, 2, EDIT_TEXT_LIMIT);
  if (!windowCanTakeText(text)) return luaL_error(L, "%s", NOT_ENOUGH_MEMORY);
  const std::wstring title = optTitle(L, 3, "Output");
  reserveForScriptWindow(L);
  HWND control = openOutputWindow(label.c_str(), text.c_str(), title.c_str());
  if (!control) return 0;
  newObject(L, &control, sizeof control, "edithandle");
  return 1;
}

int luaChoice(lua_State* L) {
  const std::wstring label = shownText(checkWide(L, 1));
  if (!lua_istable(L, 2)) luaL_typerror(L, 2, "table");
  const std::wstring title = optTitle(L, 3, "Input request");
  const std::vector<std::wstring> items = choiceItems(L, 2);
  const bool modeless = lua_isboolean(L, 4) && lua_toboolean(L, 4);
  if (modeless || !wouldNestDialogs()) reserveForScriptWindow(L);
  if (modeless) {
    HWND list = openChoiceWindow(label.c_str(), items, title.c_str());
    if (!list) return 0;
    newObject(L, &list, sizeof list, "choicehandle");
    return 1;
  }
  std::optional<ChoiceResult> chosen;
  if (wouldNestDialogs()) return 0;
  {
    WaitingForUser wait;
    chosen = showOnUiThread([&] { return runModalChoiceWindow(label.c_str(), items, title.c_str()); });
  }
  if (!chosen) return 0;
  pushScriptText(L, chosen->text);
  lua_pushinteger(L, chosen->index + 1);
  return 2;
}

int luaSaveDialog(lua_State* L) { return fileDialog(L, false); }

int luaOpenDialog(lua_State* L) { return fileDialog(L, true); }
