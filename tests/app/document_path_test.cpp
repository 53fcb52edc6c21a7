// What the main window does as the document takes a path: its title shows
// the file, and the file goes to the recent ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/editor_state.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "settings/recent_files.h"
#include "support/editor_fixture.h"

namespace {

// recentFiles is global and outlives a test, so the fixture sets its entries aside, starts each
// test with seven free slots and puts the entries back afterwards.
class DocumentPath : public EditorDocumentTest {
 protected:
  void SetUp() override {
    EditorDocumentTest::SetUp();
    std::copy(std::begin(recentFiles), std::end(recentFiles), saved_);
    std::fill(std::begin(recentFiles), std::end(recentFiles), RecentFileEntry{});
  }
  void TearDown() override {
    std::copy(std::begin(saved_), std::end(saved_), recentFiles);
    // A null path records no use; the call only rebuilds the menu from the entries just restored.
    updateRecentFiles(nullptr);
    EditorDocumentTest::TearDown();
  }

 private:
  RecentFileEntry saved_[RECENT_FILE_SLOTS];
};

TEST_F(DocumentPath, OpeningAndSavingPutTheFileFirstInTheMenu) {
  const std::wstring opened = makeFile(L"welo-recent-opened.txt", "opened");
  ASSERT_TRUE(openDocument(opened.c_str(), 0));
  EXPECT_EQ(std::wstring(recentFiles[0].path), opened);
  EXPECT_EQ(recentMenuText(0), L"&1. " + opened);
  EXPECT_EQ(windowText(editor.mainWindow), titleFor(L"welo-recent-opened.txt"));

  const std::wstring saved = folder.file(L"welo-recent-saved.txt");
  ASSERT_EQ(saveDocument(saved.c_str()), SaveResult::WRITTEN);
  // A new path takes the first free slot and does not push the others down. The opened file
  // therefore stays in slot 0 and the saved one lands in slot 1.
  EXPECT_EQ(std::wstring(recentFiles[0].path), opened);
  EXPECT_EQ(std::wstring(recentFiles[1].path), saved);
  EXPECT_EQ(windowText(editor.mainWindow), titleFor(L"welo-recent-saved.txt"));

  // Clearing the document also takes the file name out of the title.
  clearDocument();
  EXPECT_EQ(windowText(editor.mainWindow), L"Untitled - Welo");
}

}  // namespace
