#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/command_line.h"

namespace {

struct Case {
  const wchar_t* line;
  const wchar_t* expected;
};

std::string shown(const wchar_t* line) { return testing::PrintToString(std::wstring(line ? line : L"(null)")); }

}  // namespace

TEST(CommandLine, FindsTheFileName) {
  const Case cases[] = {
      {nullptr, L""},
      {L"", L""},
      {L"a.txt", L"a.txt"},
      {L"/x /y a.txt", L"a.txt"},
      {L"/x /y", L""},
      {L"/x", L""},
      {L"/", L""},
      {L"/ x a.txt", L"a.txt"},  // blanks after the slash belong to the switch
      {L"\"C:\\my docs\\a.txt\" more text", L"C:\\my docs\\a.txt"},
      {L"\"C:\\unterminated name", L"C:\\unterminated name"},
      {L"C:\\my docs\\a b.txt", L"C:\\my docs\\a b.txt"},
      {L"/s \"q.txt\"", L"q.txt"},
      // Names outside any ANSI code page come through whole.
      {L"\u0442\u0435\u0441\u0442.txt", L"\u0442\u0435\u0441\u0442.txt"},
      {L"/x \"D:\\\u4e16\u754c \U0001F600.txt\"", L"D:\\\u4e16\u754c \U0001F600.txt"},
      {L"/x\u3000a.txt", L""},  // an ideographic space is no blank: the switch runs on
  };
  for (const Case& c : cases) EXPECT_EQ(commandLineFileName(c.line), c.expected) << shown(c.line);
}

TEST(CommandLine, LongLineIsTakenWhole) {
  std::wstring name(100000, L'x');
  EXPECT_EQ(commandLineFileName((L"/a /b " + name).c_str()), name);
}

// The whole command line starts with the program's own name, which is cut off
// as the start-up code of any Windows program does.
TEST(CommandLine, ArgumentsFollowTheProgramName) {
  const Case cases[] = {
      {nullptr, L""},
      {L"", L""},
      {L"welo.exe", L""},
      {L"welo.exe   ", L""},
      {L"welo.exe notes.txt", L"notes.txt"},
      {L"welo.exe \t \"a b.txt\"", L"\"a b.txt\""},
      {L"\"C:\\Program Files\\welo.exe\" /x notes.txt", L"/x notes.txt"},
      {L"C:\\\"Program Files\"\\welo.exe notes.txt", L"notes.txt"},
      {L"\"C:\\unterminated welo.exe notes.txt", L""},
      {L"C:\\\u041f\u0430\u043f\u043a\u0430\\welo.exe \u4e16\u754c.txt", L"\u4e16\u754c.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::wstring(commandLineArguments(c.line)), c.expected) << shown(c.line);
}

// The one switch with a meaning: a new instance's recovery copy to restore.
TEST(CommandLine, ReadsASwitchByItsName) {
  const struct {
    const wchar_t* line;
    std::optional<std::wstring> value;
  } cases[] = {
      {nullptr, std::nullopt},
      {L"", std::nullopt},
      {L"/restore:welo-1.copy", L"welo-1.copy"},
      {L"/x /RESTORE:welo-1.copy a.txt", L"welo-1.copy"},
      {L"/restore:", std::nullopt},
      {L"/restored:welo-1.copy", std::nullopt},
      {L"a.txt /restore:welo-1.copy", std::nullopt},  // only leading switches count
      {L"\"/restore:x\"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(commandLineSwitch(c.line, RESTORE_SWITCH), c.value) << shown(c.line);
  EXPECT_EQ(commandLineFileName(L"/restore:welo-1.copy"), L"") << "the switch is no file name";
}
