// The recovery copy of the real editor's document: kept while it has unsaved
// changes, gone once they are saved or given up, and restored as the
// document it was.
#include "document/recovery_copies.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "document/document_events.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/format_setters.h"
#include "document/open_document.h"
#include "document/recovery_writer.h"
#include "document/save_document.h"
#include "support/document_test.h"
#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/undo_history.h"
#include "resources/resource_ids.h"

namespace {

// Each case runs with the copies following the edit control and reads the copy back from disk.
// Edits are reported through editingEvents.textChanged, which is shared by the whole program, so
// the previous handler is kept and put back. Writes are handed over and finish later, hence the
// waits before a copy file is looked at.
class RecoveryCopies : public DocumentTest {
 protected:
  // As the editor's start-up does: the copies follow the text's changes.
  void SetUp() override {
    DocumentTest::SetUp();
    startRecoveryCopies();
    textChanged = editingEvents.textChanged;
    // This takes the place of the previous handler, which is not called while a case runs.
    editingEvents.textChanged = recoveryTextChanged;
    noteLoadedFile(nullptr);
    documentState.autoRecovery = 1;
  }
  void TearDown() override {
    // Giving up the document comes before the wait, so that what this still sets going is finished
    // before the next case begins.
    noteLoadedFile(nullptr);
    waitForCopyWrites(5000);
    // A case may have turned the setting off.
    documentState.autoRecovery = 1;
    editingEvents.textChanged = textChanged;
    DocumentTest::TearDown();
  }
  void (*textChanged)() = nullptr;
  // The copy as written once what is due now has been handed over.
  std::optional<RecoveryCopy> copyNow() {
    // This does not wait for a pause in typing, so cases that are not about timing need not sleep.
    copyDocumentNow();
    EXPECT_TRUE(waitForCopyWrites(10000));
    return writtenCopy();
  }
};

TEST_F(RecoveryCopies, TheCopyFollowsTheDocumentByItsEdits) {
  const std::wstring path = makeFile(L"kept.txt", "kept");
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  // A new line ending alone does not count as an unsaved change, so there is still no copy. It is
  // written along with the first edit.
  setLineEnding(1);
  showRange(editControl, 4, 4);
  EXPECT_FALSE(copyNow()) << "nothing unsaved yet";

  typeText(L" one");
  std::optional<RecoveryCopy> copy = copyNow();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, L"kept one");
  EXPECT_EQ(copy->owner, thisProcess());
  EXPECT_EQ(copy->details.path, path);
  EXPECT_EQ(copy->details.lineEnding, 1);
  // The caret stands behind the eight characters of "kept one". The file size below is that of the
  // file on disk, still the four bytes of "kept".
  EXPECT_EQ(copy->details.selectionStart, 8);
  EXPECT_EQ(copy->details.fileSize, 4u);
  EXPECT_EQ(copy->details.fileWriteTime, fileStamp(path.c_str())->writeTime);

  // Typing over a selection is a removal and an insertion in one: four characters go, four come,
  // and the caret ends at 4.
  showRange(editControl, 0, 4);
  typeText(L"KEPT");
  setEncoding(65001);
  copy = copyNow();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, L"KEPT one");
  EXPECT_EQ(copy->details.encoding, 65001);
  EXPECT_EQ(copy->details.selectionStart, 4);
}

TEST_F(RecoveryCopies, LargeDocumentsAreCopiedWholeOnceThenByWhatChanged) {
  setEditText(std::wstring(200000, L'x') + L"\r\nend", 0, 0);
  setModified(editControl, true);
  ASSERT_TRUE(copyNow());
  const std::wstring file = writtenCopyFile().value_or(L"");
  const std::uint64_t whole = fileStamp(file.c_str())->size;
  // The copy takes two bytes for each UTF-16 unit, and the text has 200000 + 2 + 3 = 200005 of
  // them.
  EXPECT_GT(whole, 400000u);
  showRange(editControl, 200005, 200005);
  typeText(L"!");
  std::optional<RecoveryCopy> copy = copyNow();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, std::wstring(200000, L'x') + L"\r\nend!");
  EXPECT_EQ(writtenCopyFile(), file);
  // Appending the whole text again would add over 400000 bytes, while one edit with its details
  // stays below 200.
  EXPECT_LT(fileStamp(file.c_str())->size - whole, 200u) << "the edit was not appended alone";
}

TEST_F(RecoveryCopies, SavingOrGivingUpTheChangesDeletesTheCopy) {
  const std::wstring path = makeFile(L"file.txt", "text");
  const struct {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"saved", [&] { ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN); }},
      {"undone back to the saved text", [] { undoStep(); }},
      {"replaced by New", [] { expectNoDialog([] { newDocument(); }, "New"); }},
      {"replaced by another file", [&] { ASSERT_TRUE(openDocument(path.c_str(), 0)); }},
  };
  // The first case leaves "text changed" in the file, so the later ones start from that text.
  // Offset 4 is still inside it, and the typing makes it differ from the file again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(openDocument(path.c_str(), 0));
    showRange(editControl, 4, 4);
    typeText(L" changed");
    ASSERT_TRUE(copyNow());
    // New asks nothing once the change is marked as not to be kept.
    if (std::string(c.what) == "replaced by New") setModified(editControl, false);
    c.end();
    // Even a copy asked for directly is not made, because nothing is unsaved any more.
    EXPECT_FALSE(copyNow());
  }
}

// A save that writes another text than the document's (what a handler
// returned) leaves the document's changes unsaved, and their copy with them.
TEST_F(RecoveryCopies, ASaveOfAnotherTextKeepsTheCopy) {
  const std::wstring path = makeFile(L"filtered.txt", "text");
  ASSERT_TRUE(openDocument(path.c_str(), 0));
  showRange(editControl, 4, 4);
  typeText(L" changed");
  const auto beforeSave = documentEvents.beforeSave;
  documentEvents.beforeSave = [](const wchar_t*, const wchar_t*) {
    // The document changes while the save is under way, and the file gets the replacement, so the
    // two differ afterwards.
    typeText(L"!");
    return FilterOutcome{FilterOutcome::REPLACE, L"written instead"};
  };
  const SaveResult result = saveDocument(path.c_str());
  // Put back before the first assertion, since a failed ASSERT leaves the test at once and would
  // keep the handler for later cases.
  documentEvents.beforeSave = beforeSave;
  ASSERT_EQ(result, SaveResult::WRITTEN);
  EXPECT_TRUE(modified());
  const std::optional<RecoveryCopy> copy = copyNow();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, L"text changed!");
  // The 15 bytes are "written instead". A copy that kept the old size of 4 would take the editor's
  // own save for a change from outside.
  EXPECT_EQ(copy->details.fileSize, 15u) << "the file as it is now";
}

TEST_F(RecoveryCopies, NoCopyIsKeptWhenTheSettingIsOff) {
  // The typing below does make the document modified, so the setting alone keeps the copy away.
  // TearDown turns it on again.
  documentState.autoRecovery = 0;
  typeText(L"private");
  EXPECT_FALSE(copyNow());
}

// The copy is written once typing pauses, and during typing that goes on.
TEST_F(RecoveryCopies, TheCopyIsAtMostAFewSecondsBehind) {
  typeText(L"a");
  const ULONGLONG typed = GetTickCount64();
  // Messages are pumped and copyNow is not called, so that the copy comes by its own schedule.
  while (!writtenCopy() && GetTickCount64() - typed < 3000) {
    pumpMessages();
    Sleep(20);
  }
  const ULONGLONG paused = GetTickCount64() - typed;
  // The margins allow for the clock being read after the key was typed and for the 20 ms steps of
  // the loop.
  EXPECT_GE(paused, PAUSE_BEFORE_COPY_MS - 100);
  EXPECT_LT(paused, PAUSE_BEFORE_COPY_MS + 800);

  const ULONGLONG start = GetTickCount64();
  std::optional<RecoveryCopy> copy;
  // Keys come about 100 ms apart so that no pause sets in, and the copy has to come from the limit
  // on the delay.
  for (int key = 0; GetTickCount64() - start < MAX_COPY_DELAY_MS + 1500; ++key) {
    typeText(L"b");
    Sleep(100);
    copy = writtenCopy();
    // The copy from the first half holds just "a", so a longer text shows that a new one was
    // written.
    if (copy && copy->text.size() > 1) break;
  }
  ASSERT_TRUE(copy);
  EXPECT_GT(copy->text.size(), 1u) << "no copy while typing went on";
  EXPECT_LE(GetTickCount64() - start, MAX_COPY_DELAY_MS + 800);
}

// A copy left by an editor that ended comes back bound to its file, with
// its encoding, line ending and caret, modified, and becomes this editor's.
TEST_F(RecoveryCopies, ARestoredCopyIsTheDocumentItWas) {
  const std::wstring path = makeFile(L"restored.txt", "on disk");
  const std::optional<FileStamp> stamp = fileStamp(path.c_str());
  CopyDetails details;
  details.time = 1700000000;
  // Encoding, line ending and selection differ from what opening the plain ASCII file would give,
  // so they can come from the copy alone.
  details.encoding = -3;
  details.lineEnding = 2;
  details.selectionStart = 3;
  details.selectionEnd = 5;
  details.fileSize = stamp->size;
  details.fileWriteTime = stamp->writeTime;
  details.path = path;
  const std::wstring file = folder.file(L"welo-left.copy");
  // No running process has this id and start time, so the copy counts as left behind.
  ASSERT_TRUE(writeWholeCopy(file, {0xFFFFFFF0u, 1}, details, L"never saved"));
  const FoundCopy found{file, *readRecoveryCopy(file)};
  EXPECT_FALSE(fileChangedSinceCopy(found.copy));

  // Static, so that the lambda can reach it without a capture.
  static std::wstring shownPath;
  const auto pathChanged = documentEvents.pathChanged;
  documentEvents.pathChanged = [](const wchar_t* shown) { shownPath = shown ? shown : L""; };
  EXPECT_FALSE(restoreRecoveryCopy(found));
  documentEvents.pathChanged = pathChanged;
  EXPECT_EQ(editText(), L"never saved");
  EXPECT_TRUE(modified());
  EXPECT_EQ(shownPath, path) << "the title follows the path";
  EXPECT_EQ(documentState.currentPath, path);
  EXPECT_EQ(documentState.currentEncoding, -3);
  EXPECT_EQ(documentState.currentLineEnding, 2);
  EXPECT_EQ(editSelection(), (std::pair<DWORD, DWORD>{3, 5}));
  ASSERT_TRUE(waitForCopyWrites(10000));
  // The copy stays in the same file, and its owner is now this process, so another editor would
  // not offer it as left behind.
  const std::optional<RecoveryCopy> adopted = readRecoveryCopy(file);
  ASSERT_TRUE(adopted);
  EXPECT_EQ(adopted->owner, thisProcess());
  EXPECT_EQ(adopted->text, L"never saved");

  // Saving writes the restored text to the file and ends the copy.
  ASSERT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
  // Deleting the copy is also handed over, so the file may still be there until this wait ends.
  ASSERT_TRUE(waitForCopyWrites(10000));
  EXPECT_FALSE(fileExists(file));

  // The details still hold the 7 bytes of "on disk", and the file now has 23.
  writeBytes(path, "changed by someone else");
  EXPECT_TRUE(fileChangedSinceCopy(found.copy));
  // An untitled copy has no path, so there is no file that could have changed.
  CopyDetails untitled;
  EXPECT_FALSE(fileChangedSinceCopy(RecoveryCopy{{}, untitled, L""}));
}

}  // namespace
