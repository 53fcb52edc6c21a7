#include <string>

#include "app/status_line.h"
#include "document_fixture.h"
#include "support/editor_fixture.h"
#include "support/shell_drop.h"

namespace {

using DroppedFiles = DocumentTest;

// One file, named outside the ANSI code page and with blanks, dropped on an
// unchanged document opens as File > Open opens it, without a question.
TEST_F(DroppedFiles, OneFileOnAnUnchangedDocumentOpensAtOnce) {
  const std::wstring name = L"Заметки 世界.txt";
  const std::wstring path = makeFile(name, "dropped\n");
  expectNoDialog([&] { dropOnMainWindow({path}); }, "an unchanged document");
  EXPECT_EQ(editText(), L"dropped\r\n");
  EXPECT_FALSE(modified());
  ASSERT_TRUE(editor.currentPath.has_value());
  EXPECT_EQ(*editor.currentPath, path);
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
  EXPECT_FALSE(editor.currentPath.has_value());
}

}  // namespace
