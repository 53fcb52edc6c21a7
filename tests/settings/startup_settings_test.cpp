// The editor started in this process reads "welo.ini" beside the program and
// writes it back when it shuts down.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "document/document_state.h"
#include "document/format_setters.h"
#include "editing/edit_control.h"
#include "settings_fixture.h"
#include "support/editor_fixture.h"

namespace {

// Names only some of the settings, and gives a second recent file without a first, with 42 as its
// last-used time.
constexpr char STARTUP_FILE[] =
    "autoLineWrap=1\r\nshowStatusBar=0\r\ndefaultTabSpaces=3\r\nscriptEncoding=65001\r\n"
    "file2=C:\\from-config.txt@42\r\n";
// Compared byte for byte, so the order of the keys and the line ends count. Keys that the startup
// text leaves out appear here with the values the editor has without them.
constexpr char SHUTDOWN_FILE[] =
    "defaultEncoding=0\r\ndefaultLineEnding=0\r\ndefaultTabSpaces=3\r\n"
    "autoLineWrap=1\r\nautoReload=1\r\nsmartHome=1\r\nfollowIndentation=1\r\nshowStatusBar=0\r\n"
    "fontFace=Courier new\r\nfontSize=12\r\nscriptEncoding=65001\r\nautoRecovery=1\r\nfile2=C:\\from-config.txt@42\r\n";

std::wstring besideProgram() {
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring path(module);
  // Erasing starts just after the last backslash, so "C:\t\tests.exe" becomes "C:\t\" before the
  // name is added.
  return path.erase(path.find_last_of(L'\\') + 1) + L"welo.ini";
}

// GoogleTest runs SetUp before the first test and TearDown after the last, so one editor serves
// the whole program. A test that leaves a saved setting changed makes the final comparison fail.
class ConfigurationAroundTheEditor : public testing::Environment {
 public:
  void SetUp() override {
    const std::wstring path = besideProgram();
    ASSERT_TRUE(fileBytes(path).empty()) << "a welo.ini is already beside the tests";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the editor starts.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << STARTUP_FILE;
    ensureEditorStarted();
    // Gone at once, so no other test program ever starts with it.
    DeleteFileW(path.c_str());
  }
  void TearDown() override {
    // Shutting down writes the file, so it must come before the comparison.
    shutdownEditor();
    const std::wstring path = besideProgram();
    EXPECT_EQ(fileBytes(path), SHUTDOWN_FILE);
    DeleteFileW(path.c_str());
  }
};

// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership of the object and deletes it.
const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ConfigurationAroundTheEditor);

TEST(StartupSettings, TheFileIsAppliedBeforeTheWindowIsShown) {
  EXPECT_TRUE(documentState.option(OPTION_AUTO_LINE_WRAP));
  // An edit control wraps its lines when it lacks ES_AUTOHSCROLL.
  EXPECT_FALSE(GetWindowLongW(editControl, GWL_STYLE) & ES_AUTOHSCROLL);
  EXPECT_TRUE(GetMenuState(formatMenu(), 3, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(formatMenu(), 7, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(IsWindowVisible(editor.statusLine));
  EXPECT_EQ(documentState.tabSpaces, 3);

  HMENU recent = GetSubMenu(GetSubMenu(GetMenu(editor.mainWindow), 0), 8);
  wchar_t text[64] = {};
  // The file from the second slot stands at position 1, behind a disabled item at position 0.
  GetMenuStringW(recent, 1, text, 64, MF_BYPOSITION);
  EXPECT_STREQ(text, L"&2. C:\\from-config.txt");
  EXPECT_FALSE(GetMenuState(recent, 1, MF_BYPOSITION) & MF_DISABLED);
  EXPECT_TRUE(GetMenuState(recent, 0, MF_BYPOSITION) & MF_DISABLED);
}

}  // namespace
