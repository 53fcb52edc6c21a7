// The window object: its plain fields, properties and event slots.
#include <windows.h>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "document/document_state.h"
#include "document/format_setters.h"
#include "document/open_document.h"
#include "editing/edit_control.h"
#include "resources/resource_ids.h"
#include "script/editor_events.h"
#include "script/script_fixture.h"
#include "support/editor_fixture.h"

namespace {

// Runs a snippet that must fail and returns its error text.
std::string errorOf(const std::string& code) { return runLua(code).value_or("(no error)"); }

}  // namespace

class WindowObjectTest : public ScriptTest {
 protected:
  // The tests change the format settings of the one global documentState, so these go back to 0
  // before the base fixture tears down. Otherwise a value such as code page 1252 could carry over
  // into the next test.
  void TearDown() override {
    setEncoding(0);
    setLineEnding(0);
    setIndentation(0);
    ScriptTest::TearDown();
  }
};

// Assigned widths are clamped to 0 through 8, and a width of 0 means a real tab: 12 reads back as
// 8 with eight spaces, -3 reads back as 0 with a tab character.
TEST_F(WindowObjectTest, TabSpacesAreLimitedAndGiveTheIndentString) {
  const struct {
    int assigned;
    const char* read;
    const char* indent;
  } cases[] = {{12, "8", "        "}, {-3, "0", "\t"}, {3, "3", "   "}, {0, "0", "\t"}};
  for (const auto& test : cases) {
    ASSERT_EQ(runLua("window.tabSpaces = " + std::to_string(test.assigned)), std::nullopt);
    EXPECT_EQ(luaValue("window.tabSpaces"), test.read) << test.assigned;
    EXPECT_EQ(luaValue("window.indentString"), test.indent) << test.assigned;
  }
  EXPECT_EQ(runLua("window.tabSpaces = '5'"), std::nullopt);  // a numeric string counts
  EXPECT_EQ(documentState.tabSpaces, 5);
  // Lua calls __newindex with the table, the key and the value, so a bad value is argument 3 and a
  // bad key argument 2. The refused assignment must leave the 5 from before.
  EXPECT_NE(errorOf("window.tabSpaces = 'wide'").find("bad argument #3"), std::string::npos);
  EXPECT_EQ(documentState.tabSpaces, 5);
}

TEST_F(WindowObjectTest, EncodingFollowsTheFormatMenu) {
  SendMessageW(editor.mainWindow, WM_COMMAND, 1213, 0);  // UTF-8 with BOM
  EXPECT_EQ(luaValue("window.encoding"), "-1");
  ASSERT_EQ(runLua("window.encoding = 850"), std::nullopt);
  EXPECT_EQ(documentState.currentEncoding, 850);
  // GetSubMenu counts positions from zero, so this is the first submenu of the third top-level
  // menu. The check mark on item 1220 shows that an assignment from a script updates the menu as
  // well as the document state.
  HMENU encodings = GetSubMenu(GetSubMenu(GetMenu(editor.mainWindow), 2), 0);
  EXPECT_TRUE(GetMenuState(encodings, 1220, MF_BYCOMMAND) & MF_CHECKED);
  ASSERT_EQ(runLua("window.encoding = 1252"), std::nullopt);  // a code page outside the menu
  EXPECT_EQ(luaValue("window.encoding"), "1252");
}

// Both settings start at valid values other than 0, so a refused assignment that still wrote
// something, or reset the setting, would show in the checks after the loop.
TEST_F(WindowObjectTest, EncodingAndLineEndingRefuseValuesASaveCouldNotUse) {
  setEncoding(65001);
  setLineEnding(1);
  const struct {
    const char* assignment;
    const char* error;
  } cases[] = {
      {"window.encoding = -7", "bad argument #3 to '?' (unsupported encoding)"},
      {"window.encoding = 12345", "(unsupported encoding)"},
      {"window.encoding = 70000", "(unsupported encoding)"},
      {"window.encoding = 'utf8'", "number expected, got string"},
      {"window.lineEnding = 3", "(unsupported line ending)"},
      {"window.lineEnding = -1", "(unsupported line ending)"},
      {"window.lineEnding = {}", "number expected, got table"},
  };
  for (const auto& test : cases)
    EXPECT_NE(errorOf(test.assignment).find(test.error), std::string::npos)
        << test.assignment << ": " << errorOf(test.assignment);
  EXPECT_EQ(documentState.currentEncoding, 65001);
  EXPECT_EQ(documentState.currentLineEnding, 1);
  // A float with a whole value is accepted and kept as an integer, so it reads back as 2 and not
  // 2.0.
  ASSERT_EQ(runLua("window.lineEnding = 2.0"), std::nullopt);
  EXPECT_EQ(luaValue("window.lineEnding"), "2");
}

TEST_F(WindowObjectTest, ReadOnlyPropertiesRefuseAssignment) {
  setDocumentPath(L"C:\\docs\\kept.txt");
  for (const char* property : {"indentString", "contextString", "filename"}) {
    EXPECT_NE(errorOf(std::string("window.") + property + " = 'x'")
                  .find("bad argument #2 to '?' (unmutable property)"),
              std::string::npos)
        << property;
  }
  // Lua asks __index only for keys the table lacks. Had the refused value been stored in the table
  // itself, it would hide the real path from every later read.
  EXPECT_EQ(luaValue("rawget(window, 'filename')"), "nil");
  EXPECT_EQ(luaValue("window.filename"), "C:\\docs\\kept.txt");
}

TEST_F(WindowObjectTest, FilenameIsTheDocumentPathOrNil) {
  EXPECT_EQ(luaValue("window.filename"), "nil");
  setDocumentPath(L"C:\\docs\\r\u00e9sum\u00e9.txt");
  // The path reaches Lua in a single-byte code page, with é as the one byte E9 rather than the two
  // bytes of UTF-8.
  EXPECT_EQ(luaValue("window.filename"), "C:\\docs\\r\xe9sum\xe9.txt");
}

// A document opened by a relative name is known by its full path: the title
// shows its name, scripts get the whole path.
TEST_F(WindowObjectTest, RelativelyOpenedDocumentIsKnownByItsFullPath) {
  const std::wstring path = writeScriptFile(L"welo_relative.txt", "text");
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  // The current directory belongs to the whole process, so it points at the script file's folder
  // just for the call that opens the document and is put back before the checks.
  SetCurrentDirectoryW(path.substr(0, path.find_last_of(L'\\')).c_str());
  ASSERT_EQ(runLua("window.onAfterOpen = function(name) opened = name end"), std::nullopt);
  EXPECT_TRUE(openDocument(L"welo_relative.txt", OPEN_QUIET));
  SetCurrentDirectoryW(before);
  EXPECT_EQ(luaValue("window.filename"), ansiOf(path));
  EXPECT_EQ(luaValue("opened"), ansiOf(path));
  EXPECT_EQ(windowText(editor.mainWindow), L"welo_relative.txt - Welo");
  // The handler is cleared so that documents opened later do not run it.
  ASSERT_EQ(runLua("window.onAfterOpen = nil"), std::nullopt);
  DeleteFileW(path.c_str());
}

TEST_F(WindowObjectTest, EventPropertiesKeepTheVeryFunction) {
  ASSERT_EQ(runLua("handler = function() enterRuns = (enterRuns or 0) + 1 end\n"
                   "window.onEnter = handler"),
            std::nullopt);
  EXPECT_EQ(luaValue("window.onEnter == handler"), "true");

  // A refused value must not disturb the handler already set: the slot still holds the same
  // function, and the event raised next runs it once.
  const std::string error = errorOf("window.onEnter = 5");
  EXPECT_NE(error.find("bad argument #3 to '?' (function expected, got number)"), std::string::npos)
      << error;
  EXPECT_EQ(luaValue("window.onEnter == handler"), "true");
  raiseEnter(L"x", 1, 0);
  EXPECT_EQ(luaValue("enterRuns"), "1");

  ASSERT_EQ(runLua("window.onEnter = nil"), std::nullopt);
  EXPECT_EQ(luaValue("window.onEnter"), "nil");
  // With the slot empty the event runs nothing, so the count stays at 1.
  raiseEnter(L"x", 1, 0);
  EXPECT_EQ(luaValue("enterRuns"), "1");
  EXPECT_EQ(luaValue("rawget(window, 'onEnter')"), "nil");
}

TEST_F(WindowObjectTest, OneFunctionServesTwoEventsUntilOneIsCleared) {
  // The function is a local of the snippet, so once the snippet ends nothing but the two event
  // slots keeps it alive.
  ASSERT_EQ(runLua("calls = 0\n"
                   "local f = function() calls = calls + 1 end\n"
                   "window.onAfterOpen = f; window.onAfterSave = f"),
            std::nullopt);
  EXPECT_EQ(luaValue("window.onAfterOpen == window.onAfterSave"), "true");
  raiseAfterOpen(L"a");
  raiseAfterSave(L"a");
  EXPECT_EQ(luaValue("calls"), "2");
  // The full collection would free the function if clearing one slot dropped a reference that both
  // share. Afterwards the open event adds nothing and the save event adds one, taking calls from 2
  // to 3.
  ASSERT_EQ(runLua("window.onAfterOpen = nil; collectgarbage()"), std::nullopt);
  raiseAfterOpen(L"a");
  raiseAfterSave(L"a");
  EXPECT_EQ(luaValue("calls"), "3");
  EXPECT_EQ(luaValue("type(window.onAfterSave)"), "function");
}

TEST_F(WindowObjectTest, OtherKeysArePlainFields) {
  ASSERT_EQ(runLua("window.foo = 1; window[1] = true"), std::nullopt);
  EXPECT_EQ(luaValue("window.foo"), "1");
  EXPECT_EQ(luaValue("rawget(window, 'foo')"), "1");
  EXPECT_EQ(luaValue("rawget(window, '1')"), "true");  // the number key becomes its text
  EXPECT_EQ(luaValue("rawget(window, 1)"), "nil");
  EXPECT_EQ(luaValue("window.unknownThing"), "nil");
  // The metamethods can also be read as fields of window, and __newindex is the very function its
  // metatable holds.
  EXPECT_EQ(luaValue("type(window.__index)"), "function");
  EXPECT_EQ(luaValue("window.__newindex == getmetatable(window).__newindex"), "true");
  EXPECT_NE(
      errorOf("local x = window[{}]").find("bad argument #2 to '?' (string expected, got table)"),
      std::string::npos);
  // The second field is cleared under '1', the text key it was stored by.
  ASSERT_EQ(runLua("window.foo = nil; window['1'] = nil"), std::nullopt);
}

TEST_F(WindowObjectTest, PlainFieldsHoldTheWindowsObjects) {
  EXPECT_EQ(luaValue("window.hwnd == handleOf('main')"), "true");
  EXPECT_EQ(luaValue("rawType(window.menubar)"), "userdata");
  // menuRecord returns several values, and select picks out the second and third. Each goes
  // through tostring because table.concat refuses nil and booleans.
  EXPECT_EQ(luaValue("table.concat({tostring(menuRecord(window.menubar)), "
                     "tostring(select(2, menuRecord(window.menubar))), "
                     "tostring(select(3, menuRecord(window.menubar)))}, ',')"),
            "1,nil,true");
  EXPECT_EQ(luaValue("rawType(window.edit)"), "userdata");
  EXPECT_EQ(luaValue("objectHandle(window.edit) == handleOf('edit')"), "true");
  EXPECT_EQ(luaValue("getmetatable(window).__name"), "nil");

  // The edit object is an ordinary field that a script may remove and put back. The global
  // savedEdit keeps the object referenced meanwhile, and also has to be restored for code that
  // reads window.edit later.
  ASSERT_EQ(runLua("savedEdit = window.edit; window.edit = nil"), std::nullopt);
  EXPECT_EQ(luaValue("window.edit"), "nil");
  ASSERT_EQ(runLua("window.edit = savedEdit"), std::nullopt);
  EXPECT_EQ(luaValue("rawget(window, 'edit') == savedEdit"), "true");
}

// Switching line wrap replaces the edit control with a new window. A script object taken before
// the switch must lead to the new control, not hold on to the old handle.
TEST_F(WindowObjectTest, EditObjectFollowsTheRecreatedEditControl) {
  ASSERT_EQ(runLua("kept = window.edit"), std::nullopt);
  HWND before = editControl;
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_AUTO_LINE_WRAP, 0);
  // Without a new handle the comparisons below would prove nothing, so the test stops here if the
  // control was not recreated.
  ASSERT_NE(editControl, before);
  EXPECT_EQ(luaValue("objectHandle(window.edit) == handleOf('edit')"), "true");
  EXPECT_EQ(luaValue("objectHandle(kept) == handleOf('edit')"), "true");
  // The second switch puts the wrap setting back and checks the kept object once more.
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_AUTO_LINE_WRAP, 0);
  EXPECT_EQ(luaValue("objectHandle(kept) == handleOf('edit')"), "true");
}
