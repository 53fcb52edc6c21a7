/*
 * Saves the editor's text to real files in the fixture's folder and compares the bytes on disk,
 * the editor's text and documentState with what is expected. Text enters through setEditText or
 * typeText, setEncoding and setLineEnding choose its form on disk, and the save functions write
 * it. The tests share one edit control, documentState and the process's current folder, so tests
 * that loop set their inputs again for each row. Where a dialog is expected, its DialogAnswerer is
 * created before the call that opens it, and the title or text is read after finish(). One test
 * goes below the editor and drives writeFileSafely directly.
 */
#include <string>

#include "document/document_state.h"
#include "document/encoding_table.h"
#include "document/file_access.h"
#include "document/format_setters.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "support/document_test.h"
#include "editing/edit_control.h"

namespace {

using Saving = DocumentTest;

// The size is passed because UTF-16 text holds zero bytes, and a string built from a bare literal
// would stop at the first. It also takes in the zero unit that ends a UTF-16 save: "ab" under -3
// is 2 bytes of mark, 4 of text and 2 of terminator, 8 in all.
std::string bytesOf(const char* text, size_t size) { return std::string(text, size); }

TEST_F(Saving, BytesOnDisk) {
  // Rows with line ending 0 have no line break in their text, so that value can't show in the
  // bytes. The marks are separate literals because in "\xFEab" the hex escape would take a and b
  // as further digits.
  struct Case {
    const wchar_t* text;
    int encoding;
    int lineEnding;
    std::string bytes;
  } cases[] = {
      {L"ab", -3, 0, bytesOf("\xFF\xFE" "a\0b\0\0\0", 8)},
      {L"ab", -4, 0, bytesOf("\0a\0b\0\0", 6)},
      {L"ab", -1, 0, "\xEF\xBB\xBF" "ab"},
      {L"ab", 0, 0, "ab"},
      {L"one\r\ntwo", 0, LINE_ENDING_LF, "one\ntwo"},
      {L"one\r\ntwo\r\n", 0, LINE_ENDING_CR, "one\rtwo\r"},
      {L"one\r\ntwo", 0, LINE_ENDING_CRLF, "one\r\ntwo"},
      {L"one\r\ntwo", 0, 9, "one\r\ntwo"},  // an unknown convention saves CR LF
      {L"one\r\ntwo", -2, LINE_ENDING_LF, bytesOf("o\0n\0e\0\n\0t\0w\0o\0\0\0", 16)},
      {L"", 0, 0, ""},
      {L"", -2, 0, bytesOf("\0\0", 2)},
  };
  int index = 0;
  for (const Case& c : cases) {
    // The file name takes the index before the increment and the failure messages after it: the
    // first row writes saved0.txt but is reported as 1.
    const std::wstring path = folder.file(L"saved" + std::to_wstring(index++) + L".txt");
    setEditText(c.text);
    setModified(editControl, true);
    setEncoding(c.encoding);
    setLineEnding(c.lineEnding);
    EXPECT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN) << index;
    EXPECT_EQ(readBytes(path), c.bytes) << index;
    EXPECT_EQ(editText(), c.text) << "the editor text keeps CR LF";
  }
}

TEST_F(Saving, SavedDocumentTakesTheName) {
  const std::wstring path = folder.file(L"named.txt");
  typeText(L"text");
  expectNoDialog([&] { EXPECT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN); }, "save");
  EXPECT_FALSE(modified());
  EXPECT_EQ(*documentState.currentPath, path);
  EXPECT_EQ(pathsTaken(), std::vector<std::wstring>{path}) << "told to the layers above";
  // The recorded time must not be earlier than the file's own write time, or the check below could
  // take this save for a change made outside.
  EXPECT_LE(fileWriteTime(path.c_str()), documentState.lastLoadTime);
  expectNoDialog([] { checkExternalChange(); }, "our own save is no outside change");
  EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"named.txt"}) << "nothing left beside it";
  // The document has a name now, so the second save goes there without asking, and this time there
  // is an existing file to replace.
  typeText(L" more");
  saveCurrentDocument();
  EXPECT_EQ(readBytes(path), "text more");
  EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"named.txt"});
}

// A failed save names the file and the system's reason, leaves the document
// modified under its old name, and leaves nothing new beside the file.
TEST_F(Saving, FailuresShowTheMessageAndChangeNothing) {
  const std::wstring readOnly = makeFile(L"readonly.txt", "old content");
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::wstring held = makeFile(L"held.txt", "held content");
  // Another program holds it open and shares nothing.
  HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const std::wstring fresh = folder.file(L"fresh.txt");
  struct Case {
    const char* what;
    std::wstring path;
    int encoding;
    std::wstring reason;
  } cases[] = {
      {"read-only file", readOnly, 0, systemErrorText(ERROR_ACCESS_DENIED)},
      {"file held by another program", held, 0, systemErrorText(ERROR_SHARING_VIOLATION)},
      {"missing folder", folder.file(L"gone\\fresh.txt"), 0, systemErrorText(ERROR_PATH_NOT_FOUND)},
      {"no full form of the name", L"", 0, systemErrorText(ERROR_INVALID_NAME)},
      {"unsupported code page", fresh, 12345, L"The encoding 12345 is not available on this system."},
  };
  // Each row starts again from a modified document named C:\before.txt, so a name or flag changed
  // by one failed save can't carry over into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearDocument();
    documentState.currentPath = L"C:\\before.txt";
    typeText(L"new content");
    setEncoding(c.encoding);
    // The error box holds up saveDocument until somebody answers it, so the answerer has to be
    // waiting before the save starts.
    DialogAnswerer answer(pressButton(IDOK));
    EXPECT_EQ(saveDocument(c.path.c_str()), SaveResult::FAILED);
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(answer.title(), L"Error");
    // The path is quoted as the caller gave it, not in a full form: for the empty name the message
    // reads "Unable to save the file : " and then the reason.
    EXPECT_EQ(answer.text(), L"Unable to save the file " + c.path + L": " + c.reason);
    EXPECT_TRUE(modified());
    EXPECT_EQ(*documentState.currentPath, L"C:\\before.txt");
    EXPECT_EQ(folder.names(), (std::vector<std::wstring>{L"held.txt", L"readonly.txt"}));
  }
  // The handle shares nothing, so held.txt can't be read back below until it is closed.
  CloseHandle(holder);
  EXPECT_EQ(readBytes(readOnly), "old content");
  EXPECT_EQ(readBytes(held), "held content");
  // Windows refuses to delete a read-only file, so the attribute has to go before the folder can
  // be emptied.
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A document opened or saved by a relative name keeps naming that file after
// the current folder changes (as the file dialogs change it).
TEST_F(Saving, RelativeNamesAreMadeFullWhenOpenedOrSaved) {
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  const std::wstring first = folder.file(L"first");
  const std::wstring second = folder.file(L"second");
  CreateDirectoryW(first.c_str(), nullptr);
  CreateDirectoryW(second.c_str(), nullptr);
  // The same name with different text in both folders shows which file a save reached: looking
  // "notes.txt" up again from the current folder would change the second one.
  writeBytes(first + L"\\notes.txt", "first notes");
  writeBytes(second + L"\\notes.txt", "second notes");
  documentState.options &= ~OPTION_AUTO_RELOAD;

  SetCurrentDirectoryW(first.c_str());
  ASSERT_TRUE(openDocument(L"notes.txt", 0));
  EXPECT_EQ(*documentState.currentPath, first + L"\\notes.txt");
  EXPECT_EQ(pathsTaken().back(), first + L"\\notes.txt") << "the full path told to the layers above";

  SetCurrentDirectoryW(second.c_str());
  typeText(L"edited ");
  expectNoDialog([] { saveCurrentDocument(); }, "save after the folder changed");
  EXPECT_EQ(readBytes(first + L"\\notes.txt"), "edited first notes");
  EXPECT_EQ(readBytes(second + L"\\notes.txt"), "second notes");
  reloadDocument(OPEN_KEEP_SELECTION);
  EXPECT_EQ(editText(), L"edited first notes");

  // The current folder is still second, so ".." climbs to the shared parent and the rest leads
  // down into first. The stored path has both dot parts resolved.
  EXPECT_EQ(saveDocument(L"..\\first\\.\\copy.txt"), SaveResult::WRITTEN);
  EXPECT_EQ(*documentState.currentPath, first + L"\\copy.txt");
  EXPECT_EQ(readBytes(first + L"\\copy.txt"), "edited first notes");
  EXPECT_EQ(folder.names(), (std::vector<std::wstring>{L"first", L"second"}));
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  SetCurrentDirectoryW(before);
}

// A folder path longer than MAX_PATH, named outside the ANSI code page: the
// new file and its replacement are written there like anywhere else.
TEST_F(Saving, InAFolderOfAnyLengthAndName) {
  std::wstring deep = folder.path();
  for (int level = 0; level < 6; ++level) {
    // Each level adds 50 units: the backslash, 9 for the name with its two hyphens, and 40 x's.
    // Six levels make 300, past MAX_PATH (260) whatever the length of the starting folder.
    deep += L"\\\u041f\u0430\u043f\u043a\u0430-\u4e16\u754c-" + std::wstring(40, L'x');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  ASSERT_GT(deep.size(), size_t{MAX_PATH});
  const std::wstring path = deep + L"\\\u0442\u0435\u0441\u0442.txt";
  typeText(L"first");
  ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
  typeText(L" second");
  ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
  EXPECT_EQ(readBytes(path), "first second");
  // Emptied first, so the text compared below can only have come from the file.
  clearDocument();
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  EXPECT_EQ(editText(), L"first second");
  WIN32_FIND_DATAW found;
  // The pattern passes over the "." and ".." entries but matches any extension beginning with t,
  // .tmp as well as .txt. The saved file must be the only hit.
  HANDLE search = FindFirstFileW((deep + L"\\*.t*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, L"\u0442\u0435\u0441\u0442.txt");
  EXPECT_FALSE(FindNextFileW(search, &found)) << "left beside it: " << testing::PrintToString(std::wstring(found.cFileName));
  FindClose(search);
}

TEST_F(Saving, AWriteFailingPartWayLeavesTheOldContent) {
  const std::wstring path = makeFile(L"precious.txt", "the old content");
  // The callback writes to the target it is handed, and its result decides whether that becomes
  // the file's content. These 11 bytes do reach the disk, so the old text can survive only if
  // target is not path itself.
  const bool saved = writeFileSafely(path.c_str(), [](const wchar_t* target) {
    writeWholeFile(target, "the new con", 11);
    return false;  // as when the disk fills up in the middle
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(readBytes(path), "the old content");
  EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"precious.txt"}) << "the partial file is removed";

  EXPECT_TRUE(writeFileSafely(path.c_str(), [](const wchar_t* target) {
    return writeWholeFile(target, "the new content", 15);
  }));
  EXPECT_EQ(readBytes(path), "the new content");
  EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"precious.txt"});
}

TEST_F(Saving, SaveOnAnUntitledDocumentAsksForTheName) {
  const std::wstring path = folder.file(L"chosen.txt");
  typeText(L"chosen");
  // With no current path the save has to ask, and the dialog blocks saveCurrentDocument until this
  // answerer has typed the name.
  DialogAnswerer answer(typeFileName(path));
  saveCurrentDocument();
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Save as");
  EXPECT_EQ(readBytes(path), "chosen");
  EXPECT_EQ(*documentState.currentPath, path);
  EXPECT_EQ(GetFocus(), editControl);
}

TEST_F(Saving, CancelledSaveAsWritesNothing) {
  typeText(L"unsaved");
  DialogAnswerer answer(pressButton(IDCANCEL));
  // Cancelling has its own result, so a caller can tell the user's choice from a failed write.
  EXPECT_EQ(saveDocumentAs(), SaveResult::CANCELLED);
  ASSERT_TRUE(answer.finish());
  EXPECT_TRUE(modified());
  EXPECT_FALSE(documentState.currentPath.has_value());
  EXPECT_TRUE(folder.names().empty());
}

// Every encoding through save and open, on a text it can represent, in each
// line-ending convention; and what detection makes of the saved bytes.
TEST_F(Saving, EveryEncodingRoundTrips) {
  const std::wstring latin = L"Caf\u00e9 cr\u00e8me\r\nna\u00efve \u00fcber\r\n";
  const std::wstring unicode = latin + L"\u65e5\u672c \U0001F600 \u20ac\r\nend";
  struct Case {
    int encoding;
    std::wstring text;
    int detected;  // what opening without a chosen encoding takes it for
  } cases[] = {
      {0, latin + L"\u20ac", 0},       {65000, unicode, 0},      {65001, unicode, 65001},
      {-1, unicode, -1},               {-2, unicode, -2},        {-3, unicode, -3},
      {-4, unicode, -4},               {-5, unicode, -5},        {28605, L"\u20ac " + latin, 28605},
      {437, latin, 850},               {850, latin, 850},        {500, latin, 850},
      {10000, latin, 850},
  };
  // Ties the rows to the encoding table: an encoding added there without a row here stops the
  // test.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(ENCODING_ROWS));
  for (const Case& c : cases) {
    for (int lineEnding : {LINE_ENDING_CRLF, LINE_ENDING_LF, LINE_ENDING_CR}) {
      SCOPED_TRACE(testing::Message() << "encoding " << c.encoding << ", line ending " << lineEnding);
      const std::wstring path = folder.file(L"round.txt");
      clearDocument();
      setEditText(c.text);
      setEncoding(c.encoding);
      setLineEnding(lineEnding);
      ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
      clearDocument();
      setEncoding(c.encoding);
      // Reset to CR LF, so that an LF or CR found after opening must have been detected from the
      // file and not left over from the save.
      setLineEnding(LINE_ENDING_CRLF);
      ASSERT_TRUE(openDocument(path.c_str(), OPEN_SELECTED_ENCODING));
      EXPECT_EQ(editText(), c.text);
      EXPECT_EQ(documentState.currentLineEnding, lineEnding);
      // No row uses 7777, so the encoding checked below can't be a leftover of the earlier
      // selection.
      setEncoding(7777);
      ASSERT_TRUE(openDocument(path.c_str(), 0));
      EXPECT_EQ(documentState.currentEncoding, c.detected);
      if (c.detected == c.encoding) {
        EXPECT_EQ(editText(), c.text);
      }
    }
  }
}

}  // namespace
