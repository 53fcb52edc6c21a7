#include <string>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "document/document_state.h"
#include "support/document_test.h"
#include "support/editor_fixture.h"
#include "support/shell_drop.h"

namespace {

using DroppedFiles = EditorDocumentTest;

// One file, named outside the ANSI code page and with blanks, dropped on an
// unchanged document opens as File > Open opens it, without a question.
TEST_F(DroppedFiles, OneFileOnAnUnchangedDocumentOpensAtOnce) {
  const std::wstring name = L"Заметки 世界.txt";
  const std::wstring path = makeFile(name, "dropped\n");
  expectNoDialog([&] { dropOnMainWindow({path}); }, "an unchanged document");
  EXPECT_EQ(editText(), L"dropped\r\n");
  EXPECT_FALSE(modified());
  ASSERT_TRUE(documentState.currentPath.has_value());
  EXPECT_EQ(*documentState.currentPath, path);
  EXPECT_EQ(windowText(editor.mainWindow), titleFor(name));
}

// Five files would start four new windows: the user is asked first, No is
// the default, and No leaves everything as it was, with no save question.
TEST_F(DroppedFiles, ManyFilesAskFirstAndNoLeavesAllAsItWas) {
  std::vector<std::wstring> names;
  for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"d.txt", L"e.txt"})
    names.push_back(makeFile(name, "dropped"));
  typeText(L"my work");
  bool noIsDefault = false;
  DialogAnswerer answer([&noIsDefault](HWND box) {
    noIsDefault = (GetWindowLongW(GetDlgItem(box, IDNO), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    pressButton(IDNO)(box);
  });
  dropOnMainWindow(names);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Question");
  EXPECT_EQ(answer.text(),
            L"Open all 5 dropped files? The first opens in this window and each of the other 4 in a new "
            L"Welo window.");
  EXPECT_TRUE(noIsDefault);
  expectNoDialog(pumpMessages, "after No");
  EXPECT_EQ(editText(), L"my work");
  EXPECT_TRUE(modified());
  EXPECT_FALSE(documentState.currentPath.has_value());
}

// Folders are no documents: a folder alone is told and the unsaved work is
// not asked about; a folder before a file leaves the file first.
TEST_F(DroppedFiles, FoldersAreLeftOut) {
  const std::wstring file = makeFile(L"notes.txt", "notes");
  const std::wstring inner = folder.file(L"Папка 世界");
  ASSERT_TRUE(CreateDirectoryW(inner.c_str(), nullptr));

  typeText(L"my work");
  DialogAnswerer told(pressButton(IDOK));
  dropOnMainWindow({inner});
  ASSERT_TRUE(told.finish());
  EXPECT_EQ(told.title(), L"Error");
  EXPECT_EQ(told.text(), L"Unable to open " + inner + L": it is a folder, not a file.");
  expectNoDialog(pumpMessages, "after the folder");
  EXPECT_EQ(editText(), L"my work");

  resetDocument();
  expectNoDialog([&] { dropOnMainWindow({inner, file}); }, "a folder and a file");
  EXPECT_EQ(editText(), L"notes");
}

}  // namespace
