/*
 * Gives each script window test a clean editor and lets it look at the open windows, closing what
 * is left both before and after the test.
 */
#include "objects_fixture.h"

#include "app/editor_state.h"
#include "editing/undo_history.h"
#include "resources/resource_ids.h"
#include "script_objects/modeless_dialog_list.h"
#include "support/editor_fixture.h"

// Returns a copy, so a test can compare it with the list after closing windows.
std::vector<HWND> scriptWindows() { return modelessDialogs.windows; }

HWND fieldOf(HWND window) { return GetDlgItem(window, IDC_SCRIPT_FIELD); }

std::vector<std::wstring> listItems(HWND list) {
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The extra character holds the terminator, which the resize to the copied length drops.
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
