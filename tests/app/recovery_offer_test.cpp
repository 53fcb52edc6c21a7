// The question at start about texts never saved names every copy.
#include "app/recovery_offer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

// A null path leaves details.path unset, which the question shows as "Untitled".
FoundCopy copyOf(const wchar_t* path, const std::wstring& text) {
  FoundCopy found;
  found.file = L"C:\\recovery\\welo-1.copy";
  found.copy.text = text;
  // A fixed time, but the tests match its printed form loosely or stop before it.
  found.copy.details.time = 1700000000;
  if (path) found.copy.details.path = path;
  return found;
}

// Counts line feeds, so a line ended by "\r\n" counts once.
int linesOf(const std::wstring& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
}

TEST(RecoveryOffer, TheQuestionNamesEachCopy) {
  const std::wstring one = recoveryQuestionText({copyOf(nullptr, L"a")});
  EXPECT_TRUE(std::regex_match(one, std::wregex(L"Welo ended before this text was saved\\. Restore it\\?\r\n\r\n"
                                                L"Untitled, copied .+, 1 character\r\n")))
      << testing::PrintToString(one);

  const std::wstring two = recoveryQuestionText({copyOf(L"C:\\notes\\todo.txt", L"twelve chars"), copyOf(nullptr, L"")});
  // rfind from position 0 can match only at the start, so this checks the opening words.
  EXPECT_EQ(two.rfind(L"Welo ended before 2 texts were saved. Restore them? The first opens in this window, each "
                      L"of the others in a new Welo window.\r\n\r\n",
                      0),
            0u);
  EXPECT_NE(two.find(L"\r\ntodo.txt, copied "), std::wstring::npos);
  EXPECT_NE(two.find(L", 12 characters\r\nUntitled, copied "), std::wstring::npos);
  EXPECT_NE(two.find(L", 0 characters\r\n"), std::wstring::npos);

  // Many copies: the first eight by name, the rest counted.
  const std::vector<FoundCopy> many(11, copyOf(L"C:\\a.txt", L"x"));
  const std::wstring listed = recoveryQuestionText(many);
  // Two for the question and the blank line after it, eight names, and one line for the rest: 11 -
  // 8 = 3 more.
  EXPECT_EQ(linesOf(listed), 2 + 8 + 1);
  EXPECT_NE(listed.find(L"\r\nand 3 more\r\n"), std::wstring::npos);
}

}  // namespace
