// Merging a script's write with the characters it could not see, in code
// page 1252 (the Cyrillic letters are unseen, "?" to scripts).
#include "script/unseen_merge.h"

#include <gtest/gtest.h>

#include <string>

#include "support/script_encoding_scope.h"

namespace {

TEST(UnseenMerge, KeepsTheCharactersWhoseImageStaysInPlace) {
  ScriptEncodingScope scope(0);
  const struct {
    const wchar_t* real;
    const wchar_t* written;
    const wchar_t* merged;  // null: refused
  } cases[] = {
      {L"plain", L"other", L"other"},
      {L"a\u041fb", L"a?b", L"a\u041fb"},
      {L"a\u041fb", L"A?B!", L"A\u041fB!"},
      {L"a\u041fb", L"ab", nullptr},          // removed
      {L"a\u041fb", L"a!b", nullptr},         // replaced
      {L"a\u041fb", L"new text", nullptr},    // replaced with the rest
      {L"a\u041fb?", L"a?b", L"a\u041fb"},      // the question mark the text really held went
      {L"x\r\n\u041f1\r\ny", L"x\r\n?1\r\nY", L"x\r\n\u041f1\r\nY"},
      {L"x\r\n\u041f1\r\ny", L"new\r\nx\r\n?1 end\r\n", L"new\r\nx\r\n\u041f1 end\r\n"},
      {L"\u041f\u0416 \u0416\u041f", L"?? ?? ??", L"\u041f\u0416 \u0416\u041f ??"},  // marks of its own
  };
  for (const auto& c : cases) {
    const std::expected<std::wstring, std::string> merged = mergeOverUnseen(c.real, c.written);
    const std::string name = testing::PrintToString(std::wstring(c.written));
    if (!c.merged) {
      ASSERT_FALSE(merged.has_value()) << name;
      EXPECT_NE(merged.error().find("U+041F"), std::string::npos) << merged.error();
    } else {
      ASSERT_TRUE(merged.has_value()) << name << ": " << merged.error();
      EXPECT_EQ(*merged, c.merged) << name;
    }
  }
}

// A change on every line of a long text (more changes than the line-by-line
// comparison takes) still finds each line's characters, and so does a small
// change in a large text.
TEST(UnseenMerge, FollowsChangesOnEveryLineAndInLargeTexts) {
  ScriptEncodingScope scope(0);
  std::wstring real, written, merged;
  for (int line = 0; line < 3000; ++line) {
    real += L"\u041f a " + std::to_wstring(line) + L"\r\n";
    written += L"? b " + std::to_wstring(line) + L"\r\n";
    merged += L"\u041f b " + std::to_wstring(line) + L"\r\n";
  }
  std::expected<std::wstring, std::string> result = mergeOverUnseen(real, written);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_TRUE(*result == merged);

  std::wstring large(2'000'000, L'x');
  large[10] = large[1'500'000] = L'\u0416';
  std::wstring edited = large;
  edited[10] = edited[1'500'000] = L'?';
  edited.insert(1'000'000, L"inserted");
  std::wstring expected = large;
  expected.insert(1'000'000, L"inserted");
  result = mergeOverUnseen(large, edited);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_TRUE(*result == expected);
}

}  // namespace
