#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "document/file_dialog.h"
#include "support/dialog_answerer.h"
#include "support/files_and_processes.h"

namespace {

std::wstring fieldText(HWND dialog) {
  HWND field = nullptr;
  for (int tries = 0; tries < 100 && !(field = fileNameField(dialog)); ++tries) Sleep(20);
  wchar_t text[600] = {};
  GetWindowTextW(field, text, 600);
  return text;
}

// The dialog starts from the name given only when a file could have it.
// Under Wine, OK on a name of 254 units ended the editor (in its folder),
// so the cases press OK on what the field shows, and Cancel when it stays.
TEST(FileDialog, OffersOnlyNamesAFileCouldHave) {
  struct Case {
    const char* what;
    size_t length;
    bool offered;
  } const cases[] = {
      {"a short name", 20, true},
      {"the longest name offered", 249, true},
      {"one unit more", 250, false},
      {"a name Wine's dialog fails on", 254, false},
      {"longer than the dialog's buffer", 600, false},
  };
  for (const Case& c : cases) {
    const std::wstring name(c.length, L'n');
    std::wstring shown;
    DialogAnswerer answer([&](HWND dialog) {
      shown = fieldText(dialog);
      // OK on a long offered name would only meet the dialog's own complaint.
      if (c.length < 100 || !c.offered) pressButton(IDOK)(dialog);
      for (int tries = 0; tries < 25 && IsWindowVisible(dialog); ++tries) Sleep(20);
      if (IsWindowVisible(dialog)) pressButton(IDCANCEL)(dialog);
    });
    const std::optional<std::wstring> chosen = chooseFileName(name.c_str(), L"Name", false);
    EXPECT_TRUE(answer.finish()) << c.what;
    EXPECT_EQ(shown, c.offered ? name : L"") << c.what;
    if (c.length < 100) {
      ASSERT_TRUE(chosen.has_value()) << c.what;
      EXPECT_EQ(chosen->substr(chosen->size() - name.size()), name) << c.what;
    } else {
      EXPECT_FALSE(chosen.has_value()) << c.what;
    }
  }
}

}  // namespace
