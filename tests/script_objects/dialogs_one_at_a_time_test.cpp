#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/editor_state.h"
#include "script/script_fixture.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"
#include "support/script_snippets.h"

namespace {

using OneDialogAtATime = ScriptTest;

// The command of the first item of the menu bar's last menu.
UINT lastMenuCommand() {
  HMENU bar = GetMenu(editor.mainWindow);
  return GetMenuItemID(GetSubMenu(bar, GetMenuItemCount(bar) - 1), 0);
}

// Any box the code under test opens besides the one being answered is
// answered too, so a fault shows as a failure rather than a hang.
void closeOtherDialogs(HWND open, DWORD forMs) {
  for (const ULONGLONG start = GetTickCount64(); GetTickCount64() - start < forMs; Sleep(20))
    if (HWND other = findProcessDialog({open})) pressButton(IDCANCEL)(other);
}

// A script's file dialog is open, as when the fuzzer found the editor jump
// to a bad address: the command another program posts is dropped, so no
// dialog opens inside the open one's loop; a command the program sends
// itself runs, and its script gets the cancelled result from a dialog of its
// own at once.
TEST_F(OneDialogAtATime, ScriptsAndCommandsOpenNoDialogInAnOpenOne) {
  // The still-running question about an earlier test's long call goes by itself.
  for (int i = 0; i < 300 && findProcessDialog(); ++i) Sleep(10);
  ASSERT_EQ(findProcessDialog(), nullptr);
  ASSERT_EQ(runLua("ran = {}\n"
                   "window.menubar:addSubMenu('Nested'):add('Ask', function()\n"
                   "  ran[#ran + 1] = tostring(confirm('inner', 'Inner')) .. tostring((prompt('inner')))\n"
                   "end)"),
            std::nullopt);
  const UINT command = lastMenuCommand();
  DialogAnswerer answer([&](HWND dialog) {
    PostMessageW(editor.mainWindow, WM_COMMAND, command, 0);
    closeOtherDialogs(dialog, 500);
    DWORD_PTR reply = 0;
    SendMessageTimeoutW(editor.mainWindow, WM_COMMAND, command, 0, SMTO_NORMAL, 3000, &reply);
    closeOtherDialogs(dialog, 300);
    pressButton(IDCANCEL)(dialog);
  });
  EXPECT_EQ(runLua("openDialog('x', 'Outer')"), std::nullopt);
  EXPECT_TRUE(answer.finish());
  EXPECT_EQ(luaValue("#ran"), "1") << "the posted command ran too";
  EXPECT_EQ(luaValue("ran[1]"), "falsenil");
  runLua("window.menubar[#window.menubar]:remove()");
}

}  // namespace
