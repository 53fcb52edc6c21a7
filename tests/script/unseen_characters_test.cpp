// Which script writes are refused because they would replace characters the
// script was handed without them, and which go on as usual.
#include "script/unseen_characters.h"

#include <windows.h>

#include <string>

#include "app/editor_state.h"
#include "script/editor_events.h"
#include "script_fixture.h"
#include "support/editor_fixture.h"
#include "support/script_encoding_scope.h"

namespace {

using UnseenCharactersTest = ScriptTest;

TEST(UnseenRanges, AreTheUnitsScriptTextCannotCarry) {
  struct Case {
    int encoding;
    std::wstring text;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {
      {0, L"plain caf\u00e9 \u20ac", {}},                      // all in code page 1252
      {0, L"a\u041f\u0440b", {{1, 3}}},                       // Cyrillic, one run
      {0, L"r\u0101ksts", {{1, 2}}},                          // a best-fit look-alike ("a")
      {0, L"x\U0001F600y\u4e16", {{1, 3}, {4, 5}}},          // a surrogate pair is one character
      {1252, L"a\u041f", {{1, 2}}},                           // any value but 65001 is ANSI
      {65001, L"a\u041f\u4e16\U0001F600", {}},                // UTF-8 carries them all
      {65001, L"a\xD800" L"b\xDC00", {{1, 2}, {3, 4}}},      // but not halves of pairs alone
  };
  for (const Case& c : cases) {
    ScriptEncodingScope scope(c.encoding);
    std::vector<std::pair<int, int>> found;
    for (UnitRange range : unseenRanges(c.text.data(), c.text.size())) found.emplace_back(range.start, range.end);
    EXPECT_EQ(found, c.ranges) << c.encoding << " " << testing::PrintToString(c.text);
  }
}

// The document "abc Привет xyz" in code page 1252: the script sees
// "abc ?????? xyz". A run that was handed the Cyrillic letters may not write
// over them; every other write goes on.
TEST_F(UnseenCharactersTest, WritesOverCharactersTheRunCouldNotSeeAreRefused) {
  const std::wstring text = L"abc \u041f\u0440\u0438\u0432\u0435\u0442 xyz";
  const char* all = "U+041F U+0440 U+0438 U+0432 U+0435 U+0442";
  struct Case {
    const char* code;
    const char* named;  // the characters the refusal names; null: not refused
    std::wstring after;  // the document afterwards
  } cases[] = {
      {"e.text = e.text:upper()", all, text},
      {"local s = e.text; e.selectedText = 'new'", all, text},  // all selected below
      {"local s = e[1]; e.text = 'replaced'", all, text},
      {"local s = e.text; e:replace('--', 6, 8)", "U+0440 U+0438", text},
      // The run's own insert moves what it was handed.
      {"local s = e.text; e:insert('>>', 1); e:replace('', 7, 8)", "U+041F", L">>" + text},
      {"e.text = 'replaced'", nullptr, L"replaced"},  // never handed them
      {"local s = e.text; e:append('!')", nullptr, text + L"!"},
      {"local s = e.text; e:insert('!', 8)", nullptr, L"abc \u041f\u0440\u0438!\u0432\u0435\u0442 xyz"},
      {"local s = e.text; e:replace('XYZ', 12, 15)", nullptr, L"abc \u041f\u0440\u0438\u0432\u0435\u0442 XYZ"},
      {"local s = e.text; e:replace('ABC', 1, 4)", nullptr, L"ABC \u041f\u0440\u0438\u0432\u0435\u0442 xyz"},
  };
  ScriptEncodingScope scope(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    setEditText(text, 0, static_cast<int>(text.size()));
    const std::optional<std::string> error = runLua(std::string("local e = window.edit\n") + c.code);
    EXPECT_EQ(editText(), c.after);
    EXPECT_EQ(error.has_value(), c.named != nullptr) << error.value_or("");
    if (error && c.named) {
      const std::string message =
          std::string("text not changed: it would replace characters the script could not see.\n"
                      "The ANSI code page cannot pass them to scripts: ") +
          c.named + ".\nscriptEncoding=65001 in welo.ini passes them as UTF-8.";
      EXPECT_NE(error->find(message), std::string::npos) << *error;
    }
  }
}

// What a run was handed binds that run only: the next event or command
// starts afresh.
TEST_F(UnseenCharactersTest, TheRuleEndsWithTheRun) {
  ScriptEncodingScope scope(0);
  setEditText(L"\u4e16\u754c");
  ASSERT_EQ(runLua("kept = window.edit.text"), std::nullopt);
  EXPECT_EQ(runLua("window.edit.text = kept .. '!'"), std::nullopt);
  EXPECT_EQ(editText(), L"?\?!");
}

// A background run's reads bind its own writes, which the UI thread makes.
TEST_F(UnseenCharactersTest, ABackgroundRunIsHeldToWhatItWasHanded) {
  ScriptEncodingScope scope(0);
  setEditText(L"\u4e16 abc");
  ASSERT_EQ(runLua("refused = nil\n"
                   "executeInBackground(function()\n"
                   "  local ok, message = pcall(function() window.edit.text = window.edit.text .. '!' end)\n"
                   "  window.edit:append('?')\n"
                   "  refused = not ok and message:find('text not changed', 1, true) ~= nil\n"
                   "end)"),
            std::nullopt);
  ASSERT_TRUE(waitUntil([] { return luaValue("refused") != "nil"; }));
  EXPECT_EQ(luaValue("refused"), "true");
  EXPECT_EQ(editText(), L"\u4e16 abc?");
  ASSERT_EQ(runLua("refused = nil"), std::nullopt);
}

// Under UTF-8 only halves of surrogate pairs standing alone cannot pass.
TEST_F(UnseenCharactersTest, UnderUtf8LoneSurrogatesAreKept) {
  ScriptEncodingScope scope(65001);
  const std::wstring text = L"ok \xD800 \u4e16";
  setEditText(text);
  const std::optional<std::string> error = runLua("window.edit.text = window.edit.text .. '!'");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("could not see.\nHalves of surrogate pairs standing alone cannot pass to scripts as "
                        "UTF-8: U+D800."),
            std::string::npos)
      << *error;
  EXPECT_EQ(editText(), text);
  EXPECT_EQ(runLua("local s = window.edit.text; window.edit:replace('OK', 1, 3)"), std::nullopt);
  EXPECT_EQ(editText(), L"OK \xD800 \u4e16");
}

// A filter event's new text is refused when the handler read the text with
// characters it could not see; the file opens or saves as it is.
TEST_F(UnseenCharactersTest, FilterResultsOverUnseenTextAreRefused) {
  ScriptEncodingScope scope(0);
  const std::wstring text = L"\u041f\u0440\u0438\u0432\u0435\u0442 ";
  struct Case {
    const char* handler;
    bool refused;
    std::wstring saved;
  } cases[] = {
      {"return window.contextString .. 'x'", true, text},
      {"local s = window.contextString; window.edit.text = s", true, text},
      {"return 'fresh'", false, L"fresh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    setEditText(text);
    ASSERT_EQ(runLua(std::string("window.onBeforeSave = function() ") + c.handler + " end"), std::nullopt);
    FilterOutcome outcome;
    const std::string output = outputOf([&] { outcome = raiseBeforeSave(L"C:\\a.txt", text.c_str()); });
    std::wstring saved = text;
    EXPECT_TRUE(applyFilterOutcome(outcome, saved));
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(editText(), text);
    EXPECT_EQ(countOf(output, "text not changed"), c.refused ? 1 : 0) << output;
  }
  closeScriptWindows();
}

}  // namespace
