#include <gtest/gtest.h>

#include "app/command_line.h"

TEST(CommandLine, FindsTheFileName) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {nullptr, ""},
      {"", ""},
      {"a.txt", "a.txt"},
      {"/x /y a.txt", "a.txt"},
      {"/x /y", ""},
      {"/x", ""},
      {"/", ""},
      {"/ x a.txt", "a.txt"},  // blanks after the slash belong to the switch
      {"\"C:\\my docs\\a.txt\" more text", "C:\\my docs\\a.txt"},
      {"\"C:\\unterminated name", "C:\\unterminated name"},
      {"C:\\my docs\\a b.txt", "C:\\my docs\\a b.txt"},
      {"/s \"q.txt\"", "q.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(commandLineFileName(c.line), c.name) << (c.line ? c.line : "(null)");
}

TEST(CommandLine, LongLineIsTakenWhole) {
  std::string name(100000, 'x');
  EXPECT_EQ(commandLineFileName(("/a /b " + name).c_str()), name);
}
