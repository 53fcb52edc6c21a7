// The editor reads "welo.ini" beside its program as it starts and writes it
// back as it shuts down. A copy of this program runs that, in a folder of its
// own with the file beside it, so no other test starts with these settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/editor_state.h"
#include "app/format_menu.h"
#include "app/startup.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "support/editor_fixture.h"
#include "support/files_and_processes.h"

namespace {

constexpr char STARTUP_FILE[] =
    "autoLineWrap=1\r\nshowStatusBar=0\r\ndefaultTabSpaces=3\r\nscriptEncoding=65001\r\n"
    "file2=C:\\from-config.txt@42\r\n";
constexpr char SHUTDOWN_FILE[] =
    "defaultEncoding=0\r\ndefaultLineEnding=0\r\ndefaultTabSpaces=3\r\n"
    "autoLineWrap=1\r\nautoReload=1\r\nsmartHome=1\r\nfollowIndentation=1\r\nshowStatusBar=0\r\n"
    "fontFace=Courier new\r\nfontSize=12\r\nscriptEncoding=65001\r\nautoRecovery=1\r\nfile2=C:\\from-config.txt@42\r\n";

// The child half: its exit status says whether every check held.
TEST(StartupSettingsChild, DISABLED_TheFileIsAppliedBeforeTheWindowIsShown) {
  ensureEditorStarted();
  EXPECT_TRUE(documentState.option(OPTION_AUTO_LINE_WRAP));
  EXPECT_FALSE(GetWindowLongW(editControl, GWL_STYLE) & ES_AUTOHSCROLL);
  EXPECT_TRUE(GetMenuState(formatMenu(), 3, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(formatMenu(), 7, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(IsWindowVisible(editor.statusLine));
  EXPECT_EQ(documentState.tabSpaces, 3);

  HMENU recent = GetSubMenu(GetSubMenu(GetMenu(editor.mainWindow), 0), 8);
  wchar_t text[64] = {};
  EXPECT_EQ(GetMenuItemCount(recent), 1) << "only the slot that holds a file";
  GetMenuStringW(recent, 0, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"&2. C:\\from-config.txt");
  EXPECT_FALSE(GetMenuState(recent, 0, MF_BYPOSITION) & MF_DISABLED);
  shutdownEditor();
}

TEST(StartupSettings, TheFileIsAppliedAtStartAndWrittenBackAtShutdown) {
  TempFolder root;
  const std::wstring program = root.file(L"child.exe");
  ASSERT_TRUE(CopyFileW(thisProgram().c_str(), program.c_str(), FALSE));
  writeBytes(root.file(L"welo.ini"), STARTUP_FILE);
  ChildProcess child;
  ASSERT_TRUE(startChild(child, program,
                         L"--gtest_also_run_disabled_tests --gtest_filter=StartupSettingsChild.*", root.path()));
  EXPECT_EQ(child.waitForExit(60000), 0u) << "a check in the child failed";
  EXPECT_EQ(readBytes(root.file(L"welo.ini")), SHUTDOWN_FILE);
}

}  // namespace
