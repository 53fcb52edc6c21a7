// The error report: its standard output line and the text its window shows.
#include "script/script_error_report.h"

#include "resources/resource_ids.h"
#include "script/script_host.h"
#include "script_fixture.h"
#include "script_objects/modeless_dialog_list.h"
#include "support/editor_fixture.h"
#include "support/files_and_processes.h"
#include "support/script_encoding_scope.h"
#include "support/temp_folder.h"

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

// A script whose folder the ANSI code page cannot spell, or whose path is
// longer than Lua's messages keep: its error window names it by its real
// path, in the message and in the traceback, in either script encoding.
TEST(ScriptErrorReport, WindowNamesTheScriptByItsRealPath) {
  ensureEditorStarted();
  TempFolder folder;
  const std::wstring shortFolder = folder.file(L"\u042e\u043d\u0438\u043a\u043e\u0434");
  const std::wstring longFolder = folder.file(L"\u041c\u043e\u0438 \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b "
                                              L"\u4e16\u754c with a name longer than messages keep");
  const struct {
    std::wstring folder;
    int encoding;
    const char* code;
    const wchar_t* after;
  } cases[] = {
      {shortFolder, 0, "local x\nx()", L":2: attempt to call local 'x'"},
      {longFolder, 65001, "local x\nx()", L":2: attempt to call local 'x'"},
      {longFolder, 0, "x = = 1", L":1: unexpected symbol near '='"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.folder) + " in " + std::to_string(c.encoding));
    ScriptEncodingScope scope(c.encoding);
    CreateDirectoryW(c.folder.c_str(), nullptr);
    const std::wstring script = c.folder + L"\\startup.lua";
    writeBytes(script, c.code);
    const size_t before = modelessDialogs.windows.size();
    EXPECT_FALSE(runStartupScript(script.c_str()));
    ASSERT_EQ(modelessDialogs.windows.size(), before + 1);
    const std::wstring shown = windowText(GetDlgItem(modelessDialogs.windows.back(), IDC_SCRIPT_FIELD));
    EXPECT_EQ(shown.rfind(script + c.after, 0), 0u) << testing::PrintToString(shown);
    if (c.code[0] == 'l') {
      EXPECT_NE(shown.find(L"\r\n\t" + script + L":2: in main chunk"), std::wstring::npos)
          << testing::PrintToString(shown);
    }
    closeScriptWindows();
    DeleteFileW(script.c_str());
  }
  RemoveDirectoryW(shortFolder.c_str());
  RemoveDirectoryW(longFolder.c_str());
}

// Only a whole shown name is a name: other text and other files' names pass
// as they are.
TEST(ScriptErrorReport, OtherTextKeepsItsCharacters) {
  nameScriptFile("C:\\?\\named.lua", L"C:\\\u0416\\named.lua");
  EXPECT_EQ(scriptErrorWindowText("C:\\?\\named.lua:1: why?\nC:\\?\\other.lua:2: ?"),
            L"C:\\\u0416\\named.lua:1: why?\r\nC:\\?\\other.lua:2: ?");
}
