#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include "support/document_test.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"

namespace {

using FileDialogs = EditorDocumentTest;

// The editor has no read-only mode, so the dialogs must not offer one: a
// ticked box would be ignored and the file edited and saved all the same.
// Every file dialog (the other Open commands, the scripts' openDialog and
// saveDialog) is one of these two.
TEST_F(FileDialogs, OfferNoReadOnlyBox) {
  const struct {
    const char* what;
    int command;
    const wchar_t* title;
  } cases[] = {
      {"Open", CMD_OPEN, L"Open"},
      {"Save as", CMD_SAVE_AS, L"Save as"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool boxShown = true;
    DialogAnswerer answer([&boxShown](HWND dialog) {
      HWND box = GetDlgItem(dialog, chx1);
      boxShown = box && IsWindowVisible(box);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    command(c.command);
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(answer.title(), c.title);
    EXPECT_FALSE(boxShown);
  }
}

}  // namespace
