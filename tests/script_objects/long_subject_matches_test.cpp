// preg_find and preg_replace on subjects of any length up to the largest
// document, and the error a script meets when a pattern is too much.
#include <gtest/gtest.h>

#include "lualib.h"
#include "script_objects/lua_snippets.h"
#include "script_objects/regex_functions.h"
#include "support/long_matches.h"

namespace {

class LongSubjects : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    registerRegexFunctions(L);
  }
  void TearDown() override { lua_close(L); }

  // string.preg_find(subject, pattern): the match, or "" when there is none,
  // or "error: " and the message.
  std::string find(const std::string& subject, const std::string& pattern) {
    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    lua_getfield(L, -1, "preg_find");
    lua_pushlstring(L, subject.data(), subject.size());
    lua_pushlstring(L, pattern.data(), pattern.size());
    std::string shown;
    if (lua_pcall(L, 2, 1, 0) != 0)
      shown = std::string("error: ") + lua_tostring(L, -1);
    else if (lua_isstring(L, -1))
      shown.assign(lua_tostring(L, -1), lua_objlen(L, -1));
    lua_settop(L, 0);
    return shown;
  }

  lua_State* L = nullptr;
};

// The editor's options are the letters m and s.
std::string delimited(const char* pattern) { return std::string("#") + pattern + "#ms"; }

TEST_F(LongSubjects, PregFindFindsTheMatchWhateverTheLength) {
  for (const long_matches::Case& c : long_matches::cases())
    for (size_t length : {long_matches::KILO, long_matches::MEGA, long_matches::LARGEST}) {
      if (length == long_matches::LARGEST && !c.atLargest) continue;
      const long_matches::Subject subject = c.make(length);
      const std::string match = find(subject.text, delimited(c.pattern));
      // Compared in place: the texts run to tens of megabytes.
      EXPECT_TRUE(std::string_view(subject.text)
                      .substr(subject.matchStart, subject.matchEnd - subject.matchStart) == match)
          << c.kind << " (" << c.pattern << ") on " << length << " bytes gave "
          << match.substr(0, 60);
    }
}

TEST_F(LongSubjects, ARunawayPatternRaisesAnErrorInEveryFunction) {
  snippets::expectShown([this](const std::string& code) { return snippets::run(L, code); }, {
      {R"(return string.preg_find(("a"):rep(30) .. "b", "/(a+)+$/"))",
       "error: snippet:1: regular expression too complex for this subject"},
      {R"(return string.preg_find(("x"):rep(5000), "/(x+x+)+y/"))",
       "error: snippet:1: regular expression too complex for this subject"},
      {R"(return string.preg_replace(("a"):rep(30) .. "b", "/(a+)+$/", "x"))",
       "error: snippet:1: regular expression too complex for this subject"},
      {R"(return string.preg_replace(("x"):rep(5000), "/(x+x+)+y/", function(m) return m end))",
       "error: snippet:1: regular expression too complex for this subject"},
      // An error, not a missing match: pcall tells them apart.
      {R"(return pcall(string.preg_find, ("a"):rep(30) .. "b", "/(a+)+$/"))",
       R"(false, "regular expression too complex for this subject")"},
      // The state is usable afterwards.
      {R"(return #("a"):rep(30):preg_find("/(a+)+$/"))", "30"},
  });
}

}  // namespace
