#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "lualib.h"
#include "resources/messages.h"
#include "script/script_activity.h"
#include "script/script_fixture.h"
#include "script_objects/lua_snippets.h"
#include "script_objects/regex_functions.h"
#include "support/long_matches.h"
#include "support/script_encoding_scope.h"

namespace {

class RegexFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    registerRegexFunctions(L);
  }
  void TearDown() override { lua_close(L); }
  std::string run(const std::string& code) { return snippets::run(L, code); }
  lua_State* L = nullptr;
};

void expectAll(lua_State* L, std::initializer_list<snippets::Case> cases) {
  snippets::expectShown([L](const std::string& code) { return snippets::run(L, code); }, cases);
}

TEST_F(RegexFunctions, FindReturnsTheMatchAndItsGroups) {
  expectAll(L, {
      {R"(return string.preg_find("abc123", "/(\\d+)/"))", R"("123", "123")"},
      {R"(return string.preg_find("abc123", "\\d+"))", R"("123")"},
      {R"(return string.preg_find("ABC", "/b/i"))", R"("B")"},
      {R"(return string.preg_find("abcabc", "b", 3))", R"("b")"},
      {R"(return string.preg_find("abcabc", "/.b/", 3))", R"("ab")"},  // the one at byte 4
      {R"(return string.preg_find("abc", "b", -1))", ""},
      {R"(return string.preg_find("abc", "c", -1))", R"("c")"},
      {R"(return string.preg_find("abc", "/x*/", 1, true))", "1"},
      {R"(return string.preg_find("abc", "/x*/", 3, true))", "3"},
      {R"(return string.preg_find("abc", "/x*/"))", R"("")"},
      {R"(return string.preg_find("a-b", "/(x)?(-)/", 1, true))", R"("-", 0, "-")"},
      {R"(return string.preg_find("a-b", "/(x)?(-)/"))", R"("-", "", "-")"},
      {R"(return string.preg_find("a-b", "/(x)?(-)/", 1, "yes"))", R"("-", "", "-")"},
      {R"~(return string.preg_find("(abc)", "(a(b)c)"))~", R"("abc", "b")"},
      {R"(return string.preg_find("cab", "[ab]+"))", R"("ab")"},
      {R"(return ("cab"):preg_find("{A}i"))", R"("a")"},
      {R"(return string.preg_find("abc", "b", 10))", ""},
      {R"(return string.preg_find("abc", "b", -10))", ""},
      {R"(return string.preg_find("abc", "b", 0))", R"("b")"},
      {R"(return string.preg_find(12345, 3))", R"("3")"},
      {R"(local x = string.preg_find("abc", "z") return x)", "nil"},
  });
}

TEST_F(RegexFunctions, OptionLettersReachTheCompiler) {
  // Matching takes only CR LF for a line break, whatever the pattern says.
  expectAll(L, {
      {R"(return string.preg_find("a\r\nb", "/^b/"))", ""},
      {R"(return string.preg_find("a\r\nb", "/^b/m"))", R"("b")"},
      {R"(return string.preg_find("a\nb", "/^b/m"))", ""},
      {R"(return string.preg_find("a\r\nb", "/a..b/"))", ""},
      {R"(return string.preg_find("a\r\nb", "/a..b/s"))", "\"a\r\nb\""},
      {R"(return string.preg_find("xab", "/ab/a"))", ""},
      {R"(return string.preg_find("xab", "/ab/a", 2))", R"("ab")"},
      {R"(return string.preg_find("ab\r\n", "/b$/"))", R"("b")"},
      {R"(return string.preg_find("ab\r\n", "/b$/d"))", ""},
      {R"(return string.preg_find("aaa", "/a+/u"))", R"("a")"},
      {R"(return string.preg_find("xAB", "#ab#iimm"))", R"("AB")"},
  });
}

// A pattern is read with any line break (where a # comment of (?x) ends),
// while matching takes only CR LF: the multi-line patterns below, each
// with LF line ends as a Lua [[...]] string gives them, are PCRE's own
// tests of extended patterns. A lone LF in the subject is no line end, and
// a leading (*LF) sets no line break for matching either.
TEST_F(RegexFunctions, PatternsAreReadWithAnyLineBreakAndMatchedWithCrLf) {
  expectAll(L, {
      {R"(return ("ab"):preg_find("/(?x)a#c\nb/"))", R"("ab")"},
      {"return (\"1234\"):preg_find([[/(?x)^1234 #comment in extended re\n  /]])", R"("1234")"},
      {"return (\"abcd\"):preg_find([[/(?x)#rhubarb\n  abcd/]])", R"("abcd")"},
      {"return (\"abcd\"):preg_find([[/(?x)^abcd#rhubarb/]])", R"("abcd")"},
      {"return (\"abc#not comment\\n    literal\"):preg_find("
       "\"/(?x)abc#comment\\n    \\\\Q#not comment\\n    literal\\\\E/\")",
       "\"abc#not comment\n    literal\""},
      {"return (\"abc#not comment\\n    literal\"):preg_find("
       "\"/(?x)abc#comment\\n    \\\\Q#not comment\\n    literal/\")",
       "\"abc#not comment\n    literal\""},
      {"return (\"abc#not comment\\n    literal\"):preg_find("
       "\"/(?x)abc#comment\\n    \\\\Q#not comment\\n    literal\\\\E #more comment\\n    /\")",
       "\"abc#not comment\n    literal\""},
      {R"~(return ("a123:b342::abcd"):preg_find([[/(?xi)^(?!:)   # colon disallowed at start
  (?:                         # start of item
    (?: [0-9a-f]{1,4} |       # 1-4 hex digits or
    (?(1)0 | () ) )           # if null previously matched, fail; else null
    :                         # followed by colon
  ){1,7}                      # end item; 1-7 of them required
  [0-9a-f]{1,4} $             # final hex number at end of string
  (?(1)|.)                    # check that there was an empty component
  /]]))~",
       R"("a123:b342::abcd", "")"},
      // Every other line break ends a comment too; CR LF as before.
      {R"(return ("ab"):preg_find("/(?x)a#c\rb/"))", R"("ab")"},
      {R"(return ("ab"):preg_find("/(?x)a#c\r\nb/"))", R"("ab")"},
      {R"(return ("ab"):preg_find("/(?x)a#c\vb/"))", R"("ab")"},
      {R"(return ("ab"):preg_find("/(?x)a#c\fb/"))", R"("ab")"},
      {R"(return ("ab"):preg_find("/(?x)a#c\133b/"))", R"("ab")"},  // NEL
      {R"(return ("a b"):preg_find("/(?x)a#c\n\\ b/"))", R"("a b")"},
      // Lone LF in the subject, whichever way the pattern is run.
      {R"(return ("a\nb"):preg_find("/a$/m"))", ""},
      {R"(return ("a\nb"):preg_find("/(?x)a$ # end of a line\n/m"))", ""},
      {R"(return ("a\r\nb"):preg_find("/(?x)a$ # end of a line\n/m"))", R"("a")"},
      {R"(return ("a\nb"):preg_find("/(?x)a.b # any but a line break\n/"))", "\"a\nb\""},
      {R"(return ("a\nb"):preg_replace("/(?x)^ # each line\n/m", ">"))", "\">a\nb\", 1"},
      {R"(return ("a\nb"):preg_find("/(*LF)a$/m"))", ""},
      {R"(return ("a\r\nb"):preg_find("/(*LF)a$/m"))", R"("a")"},
      {R"(return ("a\r\nb"):preg_find("/(*ANY)(*UTF8)a$/m"))", R"("a")"},
  });
}

TEST_F(RegexFunctions, Utf8LineBreaksEndCommentsInUtf8Scripts) {
  ScriptEncodingScope utf8(65001);
  expectAll(L, {
      {R"(return ("ab"):preg_find("/(?x)a#c\194\133b/"))", R"("ab")"},        // NEL
      {R"(return ("ab"):preg_find("/(?x)a#c\226\128\168b/"))", R"("ab")"},   // LS
      {R"(return ("ab"):preg_find("/(?x)a#c\226\128\169b/"))", R"("ab")"},   // PS
      {R"(return ("ab"):preg_find("/(?x)a#é\nb/"))", R"("ab")"},
      {R"(return ("a\nb"):preg_find("/(?x)a$ # end\n/m"))", ""},
  });
}

TEST_F(RegexFunctions, ReplaceWithATemplate) {
  expectAll(L, {
      {R"(return string.preg_replace("hello world", "/o/", 0))", R"("hell0 w0rld", 2)"},
      {R"(return string.preg_replace("a-b", "/(\\w)-(\\w)/", "$2-$1"))", R"("b-a", 1)"},
      {R"(return string.preg_replace("aa", "/a/", "b"))", R"("bb", 2)"},
      {R"(return string.preg_replace("x", "/y/", "z"))", R"("x", 0)"},
      {R"(return string.preg_replace("axb", "/x/", "\\$0"))", R"("a$0b", 1)"},
      {R"(return string.preg_replace("abc", "/x*/", "-"))", R"("-a-b-c-", 4)"},
      // Every byte counts in the subject, a NUL included.
      {R"(local r, n = ("a\0b"):preg_replace("/b/", "c") return #r, r:byte(2), r:sub(3), n)",
       R"(3, 0, "c", 1)"},
  });
}

TEST_F(RegexFunctions, ReplaceWithAFunction) {
  expectAll(L, {
      {R"(return string.preg_replace("ab cd", "/\\w+/", function(m) return m:upper() end))",
       R"("AB CD", 2)"},
      {R"(return string.preg_replace("ab cd", "/\\w+/", function() return nil end))",
       R"("ab cd", 0)"},
      {R"(return string.preg_replace("a1b22", "/\\d+/", function(m) return #m end))",
       R"("a1b2", 2)"},
      // Every pair is an argument; an empty one is its 1-based position.
      {R"(local seen = {}
          local r, n = string.preg_replace("k=v;k2=", "/(\\w+)=(\\w*)/", function(all, k, v)
            seen[#seen + 1] = all .. "|" .. k .. "|" .. v
          end)
          return r, n, table.concat(seen, " "))",
       R"("k=v;k2=", 0, "k=v|k|v k2=|k2|8 2=|2|8")"},
      // Keeping a match offers the overlapping ones that follow it.
      {R"(local seen = {}
          string.preg_replace("aaa", "/aa/", function(m) seen[#seen + 1] = m end)
          return #seen)",
       "2"},
  });
}

TEST_F(RegexFunctions, ErrorsNameTheArgument) {
  expectAll(L, {
      {R"(return string.preg_find("abc", "/abc"))",
       "error: snippet:1: bad argument #2 to 'preg_find' (missing end delimiter)"},
      {R"(return string.preg_find("abc", "/a/q"))",
       "error: snippet:1: bad argument #2 to 'preg_find' (invalid pattern options)"},
      {R"(return string.preg_find("abc", "/a/I"))",
       "error: snippet:1: bad argument #2 to 'preg_find' (invalid pattern options)"},
      {R"(return string.preg_find("abc", "(a"))",
       "error: snippet:1: bad argument #2 to 'preg_find' (missing end delimiter)"},
      {R"(return string.preg_find("abc", "a("))",
       "error: snippet:1: bad argument #2 to 'preg_find' (syntax error in regular expression)"},
      // A callout number that wraps round an int is refused like any above
      // 255 (the fix for CVE-2020-14155 among Debian's patches).
      {R"(return string.preg_find("abc", "/(?C4294967296)/"))",
       "error: snippet:1: bad argument #2 to 'preg_find' (syntax error in regular expression)"},
      {R"(return string.preg_replace("abc", "/a/", {}))",
       "error: snippet:1: bad argument #3 to 'preg_replace' (string or function expected, got table)"},
      {R"(return string.preg_replace("abc", "/a/"))",
       "error: snippet:1: bad argument #3 to 'preg_replace' (string or function expected, got no value)"},
      {R"(return string.preg_find(nil, "a"))",
       "error: snippet:1: bad argument #1 to 'preg_find' (string expected, got nil)"},
      {R"(return string.preg_replace("abc", "/b/", function() return {} end))",
       "error: snippet:1: bad argument #-1 to 'preg_replace' (string expected, got table)"},
  });
}

TEST_F(RegexFunctions, AnErrorInTheFunctionReachesTheScriptAndLeavesTheStateUsable) {
  EXPECT_EQ(run(R"(local ok, message = pcall(string.preg_replace, "abc", "/b/", function()
                     error("stop here", 0)
                   end)
                   return ok, message)"),
            R"(false, "stop here")");
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(run(R"(return ("abc"):preg_replace("/b/", "x"))"), R"("axc", 1)");
}

// Under UTF-8 a pattern matches characters, and every position is still a
// byte offset; under the ANSI code page the same bytes are single bytes.
TEST_F(RegexFunctions, Utf8ScriptsMatchCharacters) {
  ScriptEncodingScope utf8(65001);
  expectAll(L, {
      {R"(return string.preg_find("é世", "/./"))", R"("é")"},
      {R"(return string.preg_find("é世", "/./", 3))", R"("世")"},
      {R"(return string.preg_find("é世", "/./", 2))", R"("世")"},  // from inside é: the next character
      {R"(return string.preg_find("é世", "/./", -1))", ""},
      {R"(return string.preg_replace("é世", "/./", "[$0]"))", R"("[é][世]", 2)"},
      {R"(return string.preg_replace("é世!", "/./", function(c) return #c end))", R"("231", 3)"},
      {R"(return string.preg_replace("é世", "/./", function() end))", R"("é世", 0)"},
      {R"(return string.preg_replace("aé", "/x*/", "-"))", R"("-a-é-", 3)"},
      {R"(return string.preg_find("ab世c", "/世/", 1, true))", R"("世")"},
      {R"(return string.preg_find("ab世c", "/(?=c)/", 1, true))", "6"},
      {R"(return string.preg_find("ПРИВЕТ мир", "/привет/i"))", R"("ПРИВЕТ")"},
      {R"(return string.preg_find("x\192\175", "/./"))",
       "error: snippet:1: bad argument #1 to 'preg_find' (not valid UTF-8)"},
      {R"(return string.preg_find("abc", "/\233/"))",
       "error: snippet:1: bad argument #2 to 'preg_find' (syntax error in regular expression)"},
  });
  ScriptEncodingScope ansi(0);
  expectAll(L, {
      {R"(return string.preg_find("é世", "/./"))", "\"\xC3\""},
      {R"(return select(2, string.preg_replace("é世", "/./", "")))", "5"},
  });
}

TEST_F(RegexFunctions, TheScriptsStringIsNeverChanged) {
  EXPECT_EQ(run(R"(local p = "/a/i" string.preg_find("A", p) return p)"), R"("/a/i")");
}

// string.preg_find(subject, pattern) on a subject pushed as it is: the
// match, or "" when there is none, or "error: " and the message.
std::string pregFind(lua_State* L, const std::string& subject, const std::string& pattern) {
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

TEST_F(RegexFunctions, FindTheMatchWhateverTheSubjectsLength) {
  for (const long_matches::Case& c : long_matches::cases())
    for (size_t length : {long_matches::KILO, long_matches::MEGA, long_matches::LARGEST}) {
      if (length == long_matches::LARGEST && !c.atLargest) continue;
      const long_matches::Subject subject = c.make(length);
      // The letters m and s give the options of the editor's own search.
      const std::string match = pregFind(L, subject.text, std::string("#") + c.pattern + "#ms");
      // Compared in place: the texts run to tens of megabytes.
      EXPECT_TRUE(std::string_view(subject.text)
                      .substr(subject.matchStart, subject.matchEnd - subject.matchStart) == match)
          << c.kind << " (" << c.pattern << ") on " << length << " bytes gave "
          << match.substr(0, 60);
    }
}

TEST_F(RegexFunctions, ARunawayPatternRaisesAnErrorInEveryFunction) {
  expectAll(L, {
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
      // Failing a long way at every start position: the call as a whole
      // gives up, in machine code and in the interpreter (the lone LF).
      {R"(return string.preg_find(("a"):rep(100000), "/(a|b)*c/"))",
       "error: snippet:1: regular expression too complex for this subject"},
      {R"(return string.preg_find(("a"):rep(100000), "/(?x)(a|b)*c # none\n/"))",
       "error: snippet:1: regular expression too complex for this subject"},
      {R"(return string.preg_replace(("a"):rep(100000), "/(a|b)*c/", "x"))",
       "error: snippet:1: regular expression too complex for this subject"},
      // The state is usable afterwards.
      {R"(return #("a"):rep(30):preg_find("/(a+)+$/"))", "30"},
  });
}

}  // namespace

namespace {

using RegexInterruption = ScriptTest;

// Ctrl+Break reaches a script inside a match that would run for a second
// before giving up: the script ends as interrupted, at once.
TEST_F(RegexInterruption, StopsAScriptInsideAMatch) {
  HangWatchdog watchdog;
  const char* const calls[] = {
      R"(string.preg_find(("a"):rep(100000), "/(a|b)*c/"))",
      R"(string.preg_find(("a"):rep(100000), "/(?x)(a|b)*c # interpreted\n/"))",
      R"(string.preg_replace(("a"):rep(100000), "/(a|b)*c/", "x"))",
      R"(string.preg_replace(("a"):rep(100000), "/(a|b)*c/", function() end))",
  };
  for (const char* call : calls) {
    std::thread interrupter([] {
      if (waitForStartSignal(10000)) interruptScripts();
    });
    const std::optional<std::string> error = runLua(std::string("signalStart() ") + call);
    interrupter.join();
    ASSERT_TRUE(error) << call;
    EXPECT_NE(error->find(SCRIPT_INTERRUPTED), std::string::npos) << call << ": " << *error;
    EXPECT_EQ(runLua(R"(assert(("ab"):preg_find("b") == "b"))"), std::nullopt) << call;
  }
}

TEST(RegexFunctionsInTheHost, AreStringMethodsOfTheEditorsScripts) {
  EXPECT_EQ(snippets::inHost(R"(return ("abc123"):preg_find("\\d+"), ("a-b"):preg_replace("/-/", "+"))"),
            R"("123", "a+b", 1)");
}

}  // namespace
