/*
 * Opens, reloads and saves real files against a live edit control, and checks that a success
 * replaces the document state while a failure or a refusal leaves it alone. A case writes its file
 * with makeFile, goes through openDocument, reloadDocument or showOpenDialog, then reads the
 * outcome from the control and from documentState, which the cases share. A DialogAnswerer has to
 * exist before the call that shows a box, because that call waits for the answer; finish() then
 * tells whether a box came.
 */
#include <string>

#include "document/document_state.h"
#include "document/encoding_table.h"
#include "document/document_events.h"
#include "document/file_access.h"
#include "document/format_setters.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "support/document_test.h"
#include "editing/edit_control.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "support/control_messages.h"

namespace {

using Opening = DocumentTest;

TEST_F(Opening, ReplacesTheWholeDocumentState) {
  std::wstring path = makeFile(L"lines.txt", "one\ntwo");
  // The old text, selection, modified flag, encoding and line ending differ from what the file
  // gives, so a field that openDocument left alone would show. No answerer stands by: unlike
  // reloadDocument, openDocument replaces modified text without a question.
  setEditText(L"old text", 3, 5);
  setModified(editControl, true);
  setEncoding(65001);
  setLineEnding(LINE_ENDING_CR);
  const UnixSeconds before = unixTimeNow();
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  // The lone LF becomes CR LF in the control, so currentLineEnding is what remembers the file's
  // own ending.
  EXPECT_EQ(editText(), L"one\r\ntwo");
  EXPECT_FALSE(modified());
  EXPECT_EQ(editSelection(), std::make_pair(DWORD(0), DWORD(0)));
  EXPECT_EQ(documentState.currentEncoding, 0);
  EXPECT_EQ(documentState.currentLineEnding, LINE_ENDING_LF);
  ASSERT_TRUE(documentState.currentPath.has_value());
  EXPECT_EQ(*documentState.currentPath, path);
  EXPECT_EQ(pathsTaken(), std::vector<std::wstring>{path}) << "told to the layers above";
  EXPECT_GE(documentState.lastLoadTime, before);
  EXPECT_LE(documentState.lastLoadTime, unixTimeNow());
}

// Another program changed one line of a large file: the reload hands the
// control that change only.
TEST_F(Opening, AReloadOfALargeFileReplacesOnlyWhatChanged) {
  std::string bytes;
  // The text is ASCII and has CR LF already, so a byte offset in the file is also the character
  // offset in the control, and the two can be compared below.
  for (int line = 0; line < 20000; ++line) bytes += "line " + std::to_string(line) + " of the file\r\n";
  const std::wstring path = makeFile(L"large.txt", bytes);
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  SendMessageW(editControl, EM_SETSEL, 1000, 1005);
  const size_t changed = bytes.find("line 12345 ");
  // All four letters change and the length stays the same, so the smallest possible replacement is
  // exactly these four characters.
  bytes.replace(changed, 4, "LINE");
  writeBytes(path, bytes);
  // Created after the first load, so that the messages of that load are not counted.
  ControlMessages messages(editControl);
  reloadDocument(OPEN_KEEP_SELECTION);
  EXPECT_EQ(messages.wholeTexts(), 0);
  ASSERT_EQ(messages.replacements().size(), 1u);
  EXPECT_EQ(messages.replacements()[0].start, changed);
  EXPECT_EQ(messages.replacements()[0].end, changed + 4);
  EXPECT_EQ(messages.replacements()[0].text, L"LINE");
  // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of over 400000 characters.
  EXPECT_TRUE(editText() == std::wstring(bytes.begin(), bytes.end()));
  EXPECT_FALSE(modified());
  EXPECT_EQ(editSelection(), std::make_pair(DWORD(1000), DWORD(1005)));
}

// Reloads three times: with the file as it was, with the file cut shorter, and with the document
// modified, which is the reload that asks first.
TEST_F(Opening, ReloadKeepsTheSelectionAndClearsUndo) {
  std::wstring path = makeFile(L"keep.txt", "abcdef");
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  SendMessageW(editControl, EM_SETSEL, 2, 4);
  reloadDocument(OPEN_KEEP_SELECTION);
  EXPECT_EQ(editSelection(), std::make_pair(DWORD(2), DWORD(4)));
  writeBytes(path, "abc");
  // Set while the control still holds six characters. The new text has three, so the end goes from
  // 6 to 3 and the start stays at 2.
  SendMessageW(editControl, EM_SETSEL, 2, 6);
  reloadDocument(OPEN_KEEP_SELECTION);
  EXPECT_EQ(editText(), L"abc");
  EXPECT_EQ(editSelection(), std::make_pair(DWORD(2), DWORD(3))) << "clamped to the new text";
  // Typing over the selected c leaves "abx", modified and with an undo entry, so the next reload
  // has something to ask about and something to clear.
  typeText(L"x");
  EXPECT_GT(undoHistory.top, 0);
  DialogAnswerer answer(pressButton(IDYES));
  reloadDocument(OPEN_KEEP_SELECTION);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Question");
  EXPECT_EQ(answer.text(),
            L"Are you sure you want to reload the current file?\r\nYou are going to lose all modifications made after "
            L"its last save.");
  EXPECT_EQ(editText(), L"abc");
  EXPECT_EQ(undoHistory.top, 0);
  EXPECT_TRUE(undoHistory.snapshotPending);
}

TEST_F(Opening, ReloadQuestionNoKeepsTheChanges) {
  std::wstring path = makeFile(L"no.txt", "disk");
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  // Opening leaves the caret at 0, so the typing lands in front of "disk". No has to stop the
  // reload before the text or the modified flag is touched.
  typeText(L"mine ");
  DialogAnswerer answer(pressButton(IDNO));
  reloadDocument(OPEN_SELECTED_ENCODING | OPEN_KEEP_SELECTION);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(editText(), L"mine disk");
  EXPECT_TRUE(modified());
}

// Without a path there is no file to read again, so no question about unsaved changes comes up
// although the document is modified.
TEST_F(Opening, ReloadOfAnUntitledDocumentDoesNothing) {
  typeText(L"unsaved");
  expectNoDialog([] { reloadDocument(OPEN_KEEP_SELECTION); }, "reload");
  EXPECT_EQ(editText(), L"unsaved");
  EXPECT_TRUE(modified());
}

TEST_F(Opening, AnotherFileLeavesNothingToUndo) {
  std::wstring first = makeFile(L"first.txt", "first");
  std::wstring second = makeFile(L"second.txt", "second");
  ASSERT_TRUE(openDocument(first.c_str(), 0));
  typeText(L"typed ");
  switchCursor();
  ASSERT_GT(undoHistory.top, 0);
  ASSERT_TRUE(secondCursor.active);
  setModified(editControl, false);
  ASSERT_TRUE(openDocument(second.c_str(), 0));
  EXPECT_EQ(undoHistory.top, 0);
  EXPECT_FALSE(secondCursor.active);
  // The history is empty, so this step has nothing to take back. An entry kept from the first file
  // would act on the second file's text.
  undoStep();
  EXPECT_EQ(editText(), L"second") << "undo must not bring the first file's text back";
}

TEST_F(Opening, ReloadUsingSelectedEncoding) {
  std::wstring path = makeFile(L"utf8.txt", "caf\xC3\xA9");
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  EXPECT_EQ(editText(), L"caf\u00e9");
  EXPECT_EQ(documentState.currentEncoding, 65001);
  // The bytes C3 A9 were first read as one UTF-8 character, recognised without a byte order mark.
  // The reload reads them again by the encoding recorded here, where they are two characters,
  // U+00C3 and U+00A9.
  setEncoding(encodingTable[8].value);  // ISO-8859-15
  reloadDocument(OPEN_SELECTED_ENCODING | OPEN_KEEP_SELECTION);
  EXPECT_EQ(editText(), L"caf\u00c3\u00a9");
  EXPECT_EQ(documentState.currentEncoding, 28605);
}

TEST_F(Opening, OpenDialogDetectsTheEncoding) {
  // Eight bytes: the mark FF FE, h, i and a final NUL unit, with the length given because the
  // literal holds zeros. A NUL at the very end is dropped on opening, while one between characters
  // is refused, as FailuresLeaveTheDocumentAlone shows.
  std::wstring path = makeFile(L"wide.txt", std::string("\xFF\xFE" "h\0i\0\0\0", 8));
  DialogAnswerer answer(typeFileName(path));
  showOpenDialog(0);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Open");
  EXPECT_EQ(editText(), L"hi");
  EXPECT_EQ(documentState.currentEncoding, -3);
  EXPECT_EQ(GetFocus(), editControl);
}

TEST_F(Opening, SelectedEncodingTakesByteOrderMarkBytesAsCharacters) {
  // The literal is split because a and b are hex digits and would otherwise be read as part of the
  // escape before them.
  std::wstring path = makeFile(L"marked.txt", "\xFF\xFE" "ab");
  setEncoding(0);
  DialogAnswerer answer(typeFileName(path));
  showOpenDialog(OPEN_SELECTED_ENCODING);
  ASSERT_TRUE(answer.finish());
  // Detection would take FF FE as the mark of UTF-16. With the selected encoding they are plain
  // ANSI bytes, which Windows-1252 maps to U+00FF and U+00FE.
  EXPECT_EQ(editText(), L"\u00ff\u00fe" L"ab");
  EXPECT_EQ(documentState.currentEncoding, 0);
}

TEST_F(Opening, CancelledOpenDialogChangesNothing) {
  setEditText(L"stays");
  DialogAnswerer answer(pressButton(IDCANCEL));
  showOpenDialog(0);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(editText(), L"stays");
  EXPECT_FALSE(documentState.currentPath.has_value());
}

// OPEN_QUIET drops the general message but not the one about NUL characters. In every case the
// return value is false and the document stays as it was.
TEST_F(Opening, FailuresLeaveTheDocumentAlone) {
  const std::wstring missing = folder.file(L"missing.txt");
  const std::wstring withNul = makeFile(L"zeros.bin", std::string("ab\0cd", 5));
  struct Case {
    const char* what;
    std::wstring path;
    int mode;
    int encoding;
    const wchar_t* message;  // nullptr: no message at all
  } cases[] = {
      {"missing file", missing, 0, 0, L"Unable to open the file"},
      {"missing file, quiet", missing, OPEN_QUIET, 0, nullptr},
      {"unsupported code page", withNul, OPEN_SELECTED_ENCODING, 12345, L"Unable to open the file"},
      {"unsupported code page, quiet", withNul, OPEN_SELECTED_ENCODING | OPEN_QUIET, 12345, nullptr},
      {"NUL characters", withNul, 0, 0,
       L"Unable to open the file: it contains NUL characters, which the editor cannot show."},
      {"NUL characters, quiet", withNul, OPEN_QUIET, 0,
       L"Unable to open the file: it contains NUL characters, which the editor cannot show."},
  };
  for (const Case& c : cases) {
    // Each case builds the current document afresh, so a change made by one cannot hide in the
    // next.
    clearDocument();
    documentState.currentPath = L"C:\\current.txt";
    setEditText(L"current", 1, 2);
    setModified(editControl, true);
    // This serves twice: as the value that must survive the failure and, with
    // OPEN_SELECTED_ENCODING, as the code page to read by. With 12345 the general message comes,
    // not the NUL one, although the file holds a NUL.
    setEncoding(c.encoding);
    setLineEnding(LINE_ENDING_CR);
    // A box that must come gets up to 5000 ms. One that must not come is waited for during 400 ms,
    // after which finish() is false.
    DialogAnswerer answer(pressButton(IDOK), c.message ? 5000 : 400);
    EXPECT_FALSE(openDocument(c.path.c_str(), c.mode)) << c.what;
    EXPECT_EQ(answer.finish(), c.message != nullptr) << c.what;
    if (c.message) {
      EXPECT_EQ(answer.title(), L"Error") << c.what;
      EXPECT_EQ(answer.text(), c.message) << c.what;
    }
    EXPECT_EQ(editText(), L"current") << c.what;
    EXPECT_TRUE(modified()) << c.what;
    EXPECT_EQ(editSelection(), std::make_pair(DWORD(1), DWORD(2))) << c.what;
    EXPECT_EQ(*documentState.currentPath, L"C:\\current.txt") << c.what;
    EXPECT_EQ(documentState.currentEncoding, c.encoding) << c.what;
    EXPECT_EQ(documentState.currentLineEnding, LINE_ENDING_CR) << c.what;
  }
}

TEST_F(Opening, TextLongerThanTheEditControlHoldsIsRefusedNotCut) {
  // Each ASCII byte becomes one character, so the text is exactly one over the limit. OPEN_QUIET
  // does not silence this refusal either.
  std::wstring path = makeFile(L"big.txt", std::string(EDIT_TEXT_LIMIT + 1, 'a'));
  setEditText(L"small");
  DialogAnswerer answer(pressButton(IDOK));
  EXPECT_FALSE(openDocument(path.c_str(), OPEN_QUIET));
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.text(), L"Unable to open the file: it is too large for the editor.");
  EXPECT_EQ(editText(), L"small");
  EXPECT_FALSE(documentState.currentPath.has_value());
}

TEST_F(Opening, ReaderPadsAndRefusesOversizedFiles) {
  std::wstring path = makeFile(L"eleven.txt", "eleven byte");
  FileBytes whole = readWholeFile(path.c_str());
  ASSERT_EQ(whole.status, ReadStatus::OK);
  EXPECT_EQ(whole.size, 11u);
  // The size counts the file's 11 bytes, while the buffer goes on with READ_PADDING zeros, so a
  // read slightly past the end still finds defined bytes.
  ASSERT_EQ(whole.buffer.size(), 11u + READ_PADDING);
  EXPECT_EQ(whole.buffer.substr(11), std::string(READ_PADDING, '\0'));
  // The limit is inclusive: 11 bytes pass a limit of 11 and are TOO_LARGE for a limit of 10.
  EXPECT_EQ(readWholeFile(path.c_str(), 11).status, ReadStatus::OK);
  EXPECT_EQ(readWholeFile(path.c_str(), 10).status, ReadStatus::TOO_LARGE);
  EXPECT_EQ(readWholeFile(folder.file(L"none").c_str()).status, ReadStatus::FAILED);
  std::wstring large = makeFile(L"large.bin", std::string(100000, 'z'));
  FileBytes grown = readWholeFile(large.c_str());
  EXPECT_EQ(grown.size, 100000u);
  // Index 100000 is the first padding zero, so everything before it is the file's own content.
  EXPECT_EQ(grown.buffer.find_first_not_of('z'), 100000u);
}

// Times before 1970 and after 2038 read back as they are: a file written in
// 1960 is not newer than the document loaded now.
TEST_F(Opening, FileTimesBeforeAndLongAfter1970ReadBackExactly) {
  const std::wstring path = makeFile(L"dated.txt", "dated");
  // -315619200 is 3653 days before 1970, the start of 1960. 4102444800 is the start of 2100 and
  // does not fit in 32 signed bits.
  for (const UnixSeconds seconds : {UnixSeconds{-315619200}, UnixSeconds{0}, UnixSeconds{1700000000},
                                    UnixSeconds{4102444800}}) {
    setWriteTime(path, seconds);
    EXPECT_EQ(fileWriteTime(path.c_str()), seconds);
  }
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  // This differs from the file's "dated", so a reload without a question would show as well.
  setEditText(L"mine");
  // Taken as an unsigned number, this time would seem far later than the load.
  setWriteTime(path, -315619200);
  expectNoDialog([] { checkExternalChange(); }, "a file from 1960");
  EXPECT_EQ(editText(), L"mine");
}

// Bytes that pass a naive UTF-8 walk but are no UTF-8 (overlong forms,
// surrogates, values above U+10FFFF) open in the ANSI code page and are saved
// back exactly as they were.
TEST_F(Opening, IllFormedUtf8OpensAsAnsiAndSavesBackIdentical) {
  // C0 AF and E0 80 AF are overlong forms of the slash, ED A0 80 is the surrogate D800, F4 90 80
  // 80 would be U+110000, and F5 starts no sequence. The last sample also holds a valid C3 A9: one
  // bad sequence is enough to make the whole file ANSI.
  const std::string samples[] = {"ab\xC0\xAF" "cd", "x\xED\xA0\x80y", "\xF4\x90\x80\x80 z", "\xF5\x80\x80\x80",
                                 "caf\xC3\xA9 \xE0\x80\xAF\r\nnext"};
  for (const std::string& bytes : samples) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::wstring path = makeFile(L"ill-formed.txt", bytes);
    ASSERT_TRUE(openDocument(path.c_str(), 0));
    EXPECT_EQ(documentState.currentEncoding, 0);
    ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
    EXPECT_EQ(readBytes(path), bytes);
  }
}

// A UTF-16 file of an odd number of bytes: its last byte is no character.
// Opening it says so once, and only then; even files open without a word.
TEST_F(Opening, Utf16FileOfOddLengthSaysSoOnceAsItOpens) {
  const std::wstring odd = makeFile(L"odd.txt", std::string("\xFF\xFE" "a\0b\0c", 7));
  const std::wstring even = makeFile(L"even.txt", std::string("\xFF\xFE" "a\0b\0", 6));
  DialogAnswerer answer(pressButton(IDOK));
  // OPEN_QUIET does not hold this warning back, since the next save loses the byte.
  ASSERT_TRUE(openDocument(odd.c_str(), OPEN_QUIET));
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Warning");
  EXPECT_EQ(answer.text(), L"This file has an odd number of bytes, so read as UTF-16 its last byte is not part "
                           L"of any character. The byte is not shown, and saving the file will not write it back.");
  EXPECT_EQ(editText(), L"ab");
  expectNoDialog([&] { EXPECT_EQ(saveDocument(odd.c_str()), SaveResult::WRITTEN); }, "save");
  // Eight bytes come back: the mark, a, b and a NUL unit that the save puts at the end. The odd c
  // is gone.
  EXPECT_EQ(readBytes(odd), std::string("\xFF\xFE" "a\0b\0\0\0", 8));
  expectNoDialog([&] { EXPECT_TRUE(openDocument(even.c_str(), 0)); }, "even file");
}

}  // namespace
