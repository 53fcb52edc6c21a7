#include "objects_fixture.h"

#include "app/editor_state.h"
#include "editing/undo_history.h"
#include "lauxlib.h"
#include "resources/resource_ids.h"
#include "script/handler_calls.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script_objects/modeless_dialog_list.h"
#include "support/editor_fixture.h"

std::optional<std::string> runScript(const std::string& code) {
  ScriptLockHold hold;
  std::optional<std::string> error;
  runProtected(scriptHost.state, [&](lua_State* L) {
    pushMessageHandler(L);
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 0, 1) != 0)
      error = errorValueText(L, -1);
  });
  return error;
}

std::string scriptValue(const std::string& expression) {
  ScriptLockHold hold;
  std::string value;
  runProtected(scriptHost.state, [&](lua_State* L) {
    const std::string code = "return tostring(" + expression + ")";
    if (luaL_loadbuffer(L, code.data(), code.size(), "=value") != 0 || lua_pcall(L, 0, 1, 0) != 0)
      value = "error: " + errorValueText(L, -1);
    else
      value = lua_tostring(L, -1);
  });
  return value;
}

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

bool waitFor(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    pumpMessages();
    Sleep(5);
  }
  return true;
}

std::vector<HWND> scriptWindows() { return modelessDialogs.windows; }

HWND fieldOf(HWND window) { return GetDlgItem(window, IDC_SCRIPT_FIELD); }

std::vector<std::wstring> listItems(HWND list) {
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::wstring text(SendMessageW(list, LB_GETTEXTLEN, i, 0) + 1, L'\0');
    text.resize(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())));
    items.push_back(text);
  }
  return items;
}

void ObjectsTest::SetUp() {
  ensureEditorStarted();
  resetDocument();
  resetUndoHistory();
  closeScriptWindows();
}

void ObjectsTest::TearDown() {
  closeScriptWindows();
  EXPECT_TRUE(modelessDialogs.windows.empty()) << "a test left a script window open";
  SetActiveWindow(editor.mainWindow);
  pumpMessages();
}
