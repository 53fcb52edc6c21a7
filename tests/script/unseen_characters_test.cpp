// Which script writes are refused because they would replace characters no
// script sees, and how the others keep them, whatever way the text went.
#include "script/unseen_characters.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/editor_state.h"
#include "document/open_document.h"
#include "script/editor_events.h"
#include "script_fixture.h"
#include "support/editor_fixture.h"
#include "support/script_encoding_scope.h"
#include "support/temp_folder.h"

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

// The document "abc Привет xyz" in code page 1252: scripts see
// "abc ?????? xyz". A write that keeps the question marks in their places
// keeps the Cyrillic letters there; one that replaces or removes them is
// refused, whether or not the run read the text first.
TEST_F(UnseenCharactersTest, WritesOverUnseenCharactersAreRefusedAndOthersKeepThem) {
  const std::wstring text = L"abc \u041f\u0440\u0438\u0432\u0435\u0442 xyz";
  const char* all = "U+041F U+0440 U+0438 U+0432 U+0435 U+0442";
  struct Case {
    const char* code;
    const char* named;  // the characters the refusal names; null: not refused
    std::wstring after;  // the document afterwards
  } cases[] = {
      {"e.text = e.text:upper()", nullptr, L"ABC \u041f\u0440\u0438\u0432\u0435\u0442 XYZ"},
      {"e.text = e.text:gsub('xyz', 'end')", nullptr, L"abc \u041f\u0440\u0438\u0432\u0435\u0442 end"},
      {"e.text = e.text:gsub('%?', '!')", all, text},
      {"local s = e.text; e.selectedText = 'new'", all, text},  // all selected below
      {"local s = e[1]; e.text = 'replaced'", all, text},
      {"e.text = 'replaced'", all, text},  // without reading them first
      {"local s = e.text; e:replace('--', 6, 8)", "U+0440 U+0438", text},
      {"e:insert('>>', 1); e:replace('', 7, 8)", "U+041F", L">>" + text},
      {"e.selectedText = e.selectedText", nullptr, text},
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

// A run keeps the text (in a global, on the clipboard, from onAfterOpen, from
// one background run to the next) and a later run writes it back with a
// change of its own: the characters it could not see come back as they were.
TEST_F(UnseenCharactersTest, TextKeptByAnEarlierRunComesBackWithEveryCharacter) {
  ScriptEncodingScope scope(0);
  TempFolder folder;
  const std::wstring file = folder.file(L"kept.txt");
  const std::wstring text = L"abc \u041f\u0440\u0438\u0432\u0435\u0442 \u4e16\u754c xyz";
  {
    std::ofstream out(std::filesystem::path(file), std::ios::binary);
    out << "abc \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xB8\x96\xE7\x95\x8C xyz";
  }
  const auto inBackground = [](const std::string& code) {
    ASSERT_EQ(runLua("ran = nil executeInBackground(function() " + code + " ran = true end)"), std::nullopt);
    ASSERT_TRUE(waitUntil([] { return luaValue("ran") == "true"; }));
  };
  const struct {
    const char* route;
    std::function<void()> keep;
    const char* kept;  // the kept text, as a Lua expression
  } routes[] = {
      {"a global", [] { ASSERT_EQ(runLua("stored = window.edit.text"), std::nullopt); }, "stored"},
      {"the clipboard", [] { ASSERT_EQ(runLua("setClipboardText(window.edit.text)"), std::nullopt); },
       "getClipboardText()"},
      {"onAfterOpen",
       [&] {
         ASSERT_EQ(runLua("window.onAfterOpen = function() opened = window.edit.text end"), std::nullopt);
         ASSERT_TRUE(openDocument(file.c_str(), 0));
         ASSERT_EQ(runLua("window.onAfterOpen = nil"), std::nullopt);
       },
       "opened"},
      {"a background run", [&] { inBackground("fromRun = window.edit.text"); }, "fromRun"},
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.route);
    setEditText(text);
    route.keep();
    ASSERT_EQ(editText(), text);
    inBackground(std::string("window.edit.text = ") + route.kept + ":upper() .. '!'");
    EXPECT_EQ(editText(), L"ABC \u041f\u0440\u0438\u0432\u0435\u0442 \u4e16\u754c XYZ!");
    const std::optional<std::string> error = runLua(std::string("window.edit.text = ") + route.kept + ":gsub('%?', '')");
    EXPECT_TRUE(error && error->find("text not changed") != std::string::npos) << error.value_or("");
    EXPECT_EQ(editText(), L"ABC \u041f\u0440\u0438\u0432\u0435\u0442 \u4e16\u754c XYZ!");
  }
  ASSERT_EQ(runLua("stored, opened, fromRun = nil, nil, nil"), std::nullopt);
}

// Under UTF-8 only halves of surrogate pairs standing alone cannot pass: they
// reach scripts as U+FFFD and are kept where it stays.
TEST_F(UnseenCharactersTest, UnderUtf8LoneSurrogatesAreKept) {
  ScriptEncodingScope scope(65001);
  const std::wstring text = L"ok \xD800 \u4e16";
  setEditText(text);
  EXPECT_EQ(runLua("window.edit.text = window.edit.text .. '!'"), std::nullopt);
  EXPECT_EQ(editText(), text + L"!");
  const std::optional<std::string> error = runLua("window.edit.text = window.edit.text:gsub('\\239\\191\\189', 'x')");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("could not see.\nHalves of surrogate pairs standing alone cannot pass to scripts as "
                        "UTF-8: U+D800."),
            std::string::npos)
      << *error;
  EXPECT_EQ(editText(), text + L"!");
  EXPECT_EQ(runLua("local s = window.edit.text; window.edit:replace('OK', 1, 3)"), std::nullopt);
  EXPECT_EQ(editText(), L"OK \xD800 \u4e16!");
}

// A filter event's new text keeps what the handler could not see of the old
// one; a new text that would replace it is refused, and the file opens or
// saves as it is.
TEST_F(UnseenCharactersTest, FilterResultsKeepWhatTheHandlerCouldNotSee) {
  ScriptEncodingScope scope(0);
  const std::wstring text = L"\u041f\u0440\u0438\u0432\u0435\u0442 ";
  struct Case {
    const char* handler;
    bool refused;
    std::wstring saved;
  } cases[] = {
      {"return window.contextString .. 'x'", false, text + L"x"},
      {"local s = window.contextString; window.edit.text = s", false, text},
      {"return 'fresh'", true, text},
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
