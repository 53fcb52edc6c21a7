// The error report: its standard output line and the text its window shows.
#include "script/script_error_report.h"

#include "script_fixture.h"

// The newline inside the text stays a bare \n; only the end of the report gets \r\n. A null
// pointer is reported with a fixed phrase, an empty text as an empty one.
TEST(ScriptErrorReport, WritesTheTextUnchangedAfterLuaError) {
  const std::string output = outputOf([] {
    reportScriptError("first line\nsecond line");
    reportScriptError("");
    reportScriptError(nullptr);
  });
  EXPECT_EQ(output,
            "Lua error : first line\nsecond line\r\n"
            "Lua error : \r\n"
            "Lua error : (error object without text)\r\n");
}

// \r\n, a lone \r and a lone \n each become one \r\n, so the \n\n in the second row yields two.
TEST(ScriptErrorReport, WindowTextBreaksEveryLineWithCrLf) {
  const struct {
    const char* text;
    const wchar_t* shown;
  } cases[] = {
      {"boom\nstack traceback:\n\t[C]: ?", L"boom\r\nstack traceback:\r\n\t[C]: ?"},
      {"a\r\nb\rc\n\nd", L"a\r\nb\r\nc\r\n\r\nd"},
      {"trailing\n", L"trailing\r\n"},
      {"caf\xe9", L"caf\u00e9"},
      {"", L""},
  };
  for (const auto& test : cases)
    EXPECT_EQ(scriptErrorWindowText(test.text), test.shown) << test.text;
}
