// The document events as the editor's own opening, saving and New raise them.
#include <windows.h>

#include <fstream>
#include <sstream>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "document/document_state.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "editing/edit_control.h"
#include "resources/resource_ids.h"
#include "script/script_fixture.h"
#include "support/editor_fixture.h"

namespace {

using DocumentEventsTest = ScriptTest;

// GetTempPathW gives a folder that already ends in a backslash, so the name is simply appended.
std::wstring temporaryPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

// Each UTF-16 unit is narrowed on its own with no code page involved, so the result equals the
// path only while every unit is ASCII.
std::string ansi(const std::wstring& text) {
  return std::string(text.begin(), text.end());  // the test paths are ASCII
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the file is
// complete when the next line opens it. Binary mode keeps line ends as given.
void writeFile(const std::wstring& path, const std::string& bytes) {
  std::ofstream(ansi(path), std::ios::binary) << bytes;
}

// A file that is missing or cannot be opened reads as an empty string, so a check against
// non-empty text fails instead of passing by chance.
std::string readFile(const std::wstring& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(ansi(path), std::ios::binary).rdbuf();
  return bytes.str();
}

TEST_F(DocumentEventsTest, OpeningRaisesCloseFilterAndAfterOpenInOrder) {
  const std::wstring first = temporaryPath(L"welo-events-first.txt");
  const std::wstring second = temporaryPath(L"welo-events-second.txt");
  writeFile(first, "one");
  writeFile(second, "two");
  // All three handlers append to one Lua table, which records their order across events. The
  // tostring around the name lets a close without a name show up in the log instead of raising an
  // error in the handler.
  ASSERT_FALSE(runLua(R"(
    log = {}
    window.onBeforeClose = function(name) log[#log + 1] = 'close ' .. tostring(name) end
    window.onBeforeOpen = function(name) log[#log + 1] = 'before ' .. window.contextString end
    window.onAfterOpen = function(name) log[#log + 1] = 'after ' .. name end)"));
  ASSERT_TRUE(openDocument(first.c_str(), 0));
  ASSERT_TRUE(openDocument(second.c_str(), 0));
  // The log begins with "before one": the first open has no named document to close. The second
  // open closes the first file before its own text is offered to onBeforeOpen, and onAfterOpen
  // comes last with the new path.
  EXPECT_EQ(luaValue("table.concat(log, '|')"),
            "before one|after " + ansi(first) + "|close " + ansi(first) + "|before two|after " +
                ansi(second));
  DeleteFileW(first.c_str());
  DeleteFileW(second.c_str());
}

// A string returned by onBeforeOpen takes the place of the file's text, while false makes
// openDocument fail and leaves both the text and the path alone.
TEST_F(DocumentEventsTest, BeforeOpenReplacesOrCancels) {
  const std::wstring path = temporaryPath(L"welo-events-filter.txt");
  writeFile(path, "original");
  // The doubled backslashes reach Lua as \r\n escapes, and Lua turns them into a real line break.
  ASSERT_FALSE(runLua("window.onBeforeOpen = function() return 'replaced\\r\\ntext' end"));
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  EXPECT_EQ(editText(), L"replaced\r\ntext");

  // The open above succeeded and left its path behind. It has to go first, or the check below for
  // no current path would say nothing about the cancelled open.
  resetDocument();
  setEditText(L"kept");
  ASSERT_FALSE(runLua("window.onBeforeOpen = function() return false end"));
  EXPECT_FALSE(openDocument(path.c_str(), 0));
  EXPECT_EQ(editText(), L"kept");
  EXPECT_FALSE(documentState.currentPath.has_value());
  DeleteFileW(path.c_str());
}

TEST_F(DocumentEventsTest, BeforeSaveChangesWhatIsWrittenOrStopsTheSave) {
  const std::wstring path = temporaryPath(L"welo-events-save.txt");
  // A file left from an earlier run must not pass for the one this save writes.
  DeleteFileW(path.c_str());
  setEditText(L"typed");
  // window.contextString holds the text about to be written, and the string returned is written in
  // its place: "typed" goes to disk as "TYPED" while the edit control keeps "typed".
  ASSERT_FALSE(runLua(R"(
    window.onBeforeSave = function(name) return window.contextString:upper() end
    window.onAfterSave = function(name) savedName = name end)"));
  ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
  EXPECT_EQ(readFile(path), "TYPED");
  EXPECT_EQ(editText(), L"typed") << "the document itself is unchanged";
  EXPECT_EQ(luaValue("savedName"), ansi(path));

  ASSERT_FALSE(runLua("window.onBeforeSave = function() return false end"));
  setEditText(L"not written");
  // The flag is set explicitly so that finding it still set afterwards shows that a cancelled save
  // does not mark the document as saved.
  setModified(editControl, true);
  EXPECT_EQ(saveDocument(path.c_str()), SaveResult::CANCELLED);
  EXPECT_EQ(readFile(path), "TYPED");
  EXPECT_TRUE(isModified(editControl));
  DeleteFileW(path.c_str());
}

// What onBeforeSave does to the document is saved with it, or the text it
// returns is; the document reads as saved only when it holds what was written.
TEST_F(DocumentEventsTest, EditsMadeWhileSavingAreSavedOrKeepTheDocumentModified) {
  const std::wstring path = temporaryPath(L"welo-events-edited.txt");
  // Each row gives the handler's Lua body, the bytes expected on disk, the text left in the editor
  // and its modified flag. Returned text wins over edits. In the fourth row the append makes the
  // document "typedNEW", but contextString still holds "typed", so "TYPED" is written and the edit
  // stays unsaved. The third row returns other text without editing, and that counts as saved.
  const struct {
    const char* handler;
    const char* written;
    const wchar_t* document;
    bool modified;
  } cases[] = {
      {"window.edit:append('NEW')", "typedNEW", L"typedNEW", false},
      {"window.edit.text = 'other'", "other", L"other", false},
      {"return window.contextString:upper()", "TYPED", L"typed", false},
      {"window.edit:append('NEW') return window.contextString:upper()", "TYPED", L"typedNEW", true},
      // Edited to what it returns, as an example script trims both.
      {"window.edit.text = 'TYPED' return 'TYPED'", "TYPED", L"TYPED", false},
  };
  for (const auto& c : cases) {
    DeleteFileW(path.c_str());
    setEditText(L"typed");
    // Starting from modified means that a false flag afterwards is the work of the save.
    setModified(editControl, true);
    ASSERT_FALSE(runLua(std::string("window.onBeforeSave = function() ") + c.handler + " end"));
    ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN) << c.handler;
    EXPECT_EQ(readFile(path), c.written) << c.handler;
    EXPECT_EQ(editText(), c.document) << c.handler;
    EXPECT_EQ(modified(), c.modified) << c.handler;
  }
  DeleteFileW(path.c_str());
}

// A save asked for from inside onBeforeSave (the Save command, as a script
// runs it) is refused: the one save writes the newest text once.
TEST_F(DocumentEventsTest, ASaveStartedWhileOneRunsIsRefused) {
  const std::wstring path = temporaryPath(L"welo-events-nested.txt");
  DeleteFileW(path.c_str());
  setEditText(L"typed");
  // The document gets its path beforehand, so that the Save command run inside the handler has a
  // file to go to.
  setDocumentPath(path.c_str());
  // The Save item is looked up by its label in the first menu. The limit of three ends the nesting
  // if inner saves are let through; the handler would then run three times and leave "typed123".
  ASSERT_FALSE(runLua(R"(
    saves, written = 0, 0
    local file = window.menubar[1]
    local saveItem
    for i = 1, #file do
      if file[i].text == "&Save" then saveItem = file[i] end
    end
    window.onBeforeSave = function()
      saves = saves + 1
      window.edit:append(saves)
      if saves < 3 then saveItem.onAction() end
    end
    window.onAfterSave = function() written = written + 1 end)"));
  ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
  EXPECT_EQ(luaValue("saves"), "1");
  EXPECT_EQ(luaValue("written"), "1");
  // The handler returns nothing, so its edit is what gets saved: the counter, 1 at that moment,
  // appended to "typed".
  EXPECT_EQ(readFile(path), "typed1");
  EXPECT_FALSE(modified());
  DeleteFileW(path.c_str());
}

// A handler that opens another file while the document is saved: the save
// writes the document it was asked for, and the other file stays as it opened.
TEST_F(DocumentEventsTest, ASaveWritesItsOwnDocumentWhenTheHandlerOpensAnother) {
  const std::wstring saved = temporaryPath(L"welo-events-saved.txt");
  const std::wstring other = temporaryPath(L"welo-events-other.txt");
  writeFile(other, "other file");
  setEditText(L"first");
  // Lua's long brackets take the path literally, so its backslashes are not read as escapes.
  ASSERT_FALSE(runLua("window.onBeforeSave = function() openFileNow([[" + ansi(other) + "]]) end"));
  ASSERT_EQ(saveDocument(saved.c_str()), SaveResult::WRITTEN);
  EXPECT_EQ(readFile(saved), "first");
  EXPECT_EQ(readFile(other), "other file");
  EXPECT_EQ(editText(), L"other file");
  // The finished save must not put its own path on the document that has since replaced the one it
  // wrote.
  EXPECT_EQ(documentState.currentPath, other);
  EXPECT_FALSE(modified());
  DeleteFileW(saved.c_str());
  DeleteFileW(other.c_str());
}

TEST_F(DocumentEventsTest, NewRaisesAfterNewOnceTheTextIsGone) {
  setEditText(L"old");
  // An unmodified document gives New no unsaved work to ask about; a question box would hold up
  // the SendMessageW below.
  setModified(editControl, false);
  // Counting from nil tells a handler that never ran from one that ran twice: only a single call
  // gives "1".
  ASSERT_FALSE(runLua("window.onAfterNew = function() news = (news or 0) + 1 end"));
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_NEW, 0);
  EXPECT_EQ(luaValue("news"), "1");
  EXPECT_EQ(editText(), L"");
}

}  // namespace
