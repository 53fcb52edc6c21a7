// Text between the editor and scripts in either script encoding: with
// scriptEncoding=65001 every character crosses whole, both ways; with the
// ANSI code page no script write destroys characters the script could not see.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/editor_state.h"
#include "document/open_document.h"
#include "document/program_folder.h"
#include "document/save_document.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "script/script_error_report.h"
#include "script/script_host.h"
#include "script_fixture.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"
#include "support/script_encoding_scope.h"
#include "support/temp_folder.h"

namespace {

std::string utf8Of(const std::wstring& text) {
  std::string bytes(text.size() * 4, '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr));
  return bytes;
}

void writeFile(const std::wstring& path, const std::string& bytes) {
  std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

std::string readFile(const std::wstring& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(std::filesystem::path(path), std::ios::binary).rdbuf();
  return bytes.str();
}

// Every line without the blanks and tabs at its end.
std::wstring trimmed(const std::wstring& text) {
  std::wstring out, line;
  for (wchar_t c : text) {
    if (c == L'\r' || c == L'\n') {
      out += line.substr(0, line.find_last_not_of(L" \t") + 1);
      out += c;
      line.clear();
    } else {
      line += c;
    }
  }
  return out + line.substr(0, line.find_last_not_of(L" \t") + 1);
}

// What string.upper does: A to Z only.
std::wstring asciiUpper(const std::wstring& text) {
  std::wstring upper = text;
  for (wchar_t& c : upper)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return upper;
}

std::wstring examplePath(const wchar_t* name) { return programFolder() + L"examples\\" + name; }

struct TextCase {
  const char* what;
  std::wstring text;
};

const TextCase TEXT_CASES[] = {
    {"Latin-1", L"caf\u00e9 na\u00efve  \r\nd\u00e9j\u00e0\t"},
    {"Cyrillic", L"\u041f\u0440\u0438\u0432\u0435\u0442 \r\n\u043c\u0438\u0440\t "},
    {"CJK", L"\u4e16\u754c \r\n\u4f60\u597d\t"},
    {"emoji", L"smile \U0001F600 \r\nend "},
    {"mixed", L"Priv\u00e9t \u041f\u0440\u0438\u0432\u0435\u0442 \u4e16\u754c \U0001F600 \t\r\nabc "},
};

// Each text, saved as UTF-8, through one of the user guide's example
// scripts in both script encodings: the saved bytes are what the script
// makes of the text, with the ANSI code page too, where the characters it
// cannot carry stay as they were; and the screen shows what the file holds.
void expectEveryCharacterKept(const wchar_t* script, const std::function<void(const std::wstring& path)>& use,
                              std::wstring (*made)(const std::wstring&)) {
  TempFolder folder;
  const std::wstring path = folder.file(L"example.txt");
  ASSERT_TRUE(runStartupScript(examplePath(script).c_str()));
  for (int encoding : {65001, 0}) {
    ScriptEncodingScope scope(encoding);
    for (const TextCase& c : TEXT_CASES) {
      SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(encoding));
      const std::string original = utf8Of(c.text);
      writeFile(path, original);
      ASSERT_TRUE(openDocument(path.c_str(), 0));
      const std::string output = outputOf([&] { use(path); });
      EXPECT_EQ(readFile(path), utf8Of(made(c.text)));
      EXPECT_EQ(editText(), made(c.text)) << "the screen shows what the file holds";
      EXPECT_EQ(countOf(output, "Lua error : "), 0) << output;
      closeScriptWindows();
    }
  }
}

using ScriptEncodingTest = ScriptTest;

TEST_F(ScriptEncodingTest, TrimOnSaveNeverLosesACharacter) {
  expectEveryCharacterKept(
      L"trim_on_save.lua",
      [](const std::wstring& path) { EXPECT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN); }, trimmed);
}

// With the whole text selected, through its shortcut.
TEST_F(ScriptEncodingTest, UpperCaseNeverLosesACharacter) {
  expectEveryCharacterKept(
      L"upper_case.lua",
      [](const std::wstring& path) {
        SendMessageW(editControl, EM_SETSEL, 0, -1);
        pressKey(editControl, 'U', MODIFIER_CTRL | MODIFIER_SHIFT);
        EXPECT_EQ(saveDocument(path.c_str()), SaveResult::WRITTEN);
      },
      asciiUpper);
  ASSERT_EQ(runLua("local tools = window.menubar[0]; tools[1]:remove(); tools:remove()"), std::nullopt);
}

// Both ways, every kind of text: what the script reads and what it writes
// back, under UTF-8 and under the ANSI code page.
TEST_F(ScriptEncodingTest, TextCrossesInTheScriptEncoding) {
  TempFolder folder;
  const std::wstring name = folder.file(L"\u4e16\u754c \u041f.txt");
  writeFile(name, "x");
  ASSERT_TRUE(openDocument(name.c_str(), 0));
  const std::wstring text = L"\u00e9 \u041f \u4e16 \U0001F600";
  setEditText(text, 0, static_cast<int>(text.size()));
  ASSERT_EQ(runLua("clipboardBack = nil; window.onAfterSave = function(name) savedName = name end"),
            std::nullopt);
  {
    ScriptEncodingScope scope(65001);
    const std::string bytes = utf8Of(text);
    EXPECT_EQ(luaValue("window.edit.text"), bytes);
    EXPECT_EQ(luaValue("window.edit.selectedText"), bytes);
    EXPECT_EQ(luaValue("window.edit[1]"), bytes);
    EXPECT_EQ(luaValue("window.filename"), utf8Of(name));
    ASSERT_EQ(saveDocument(name.c_str()), SaveResult::WRITTEN);
    EXPECT_EQ(luaValue("savedName"), utf8Of(name));
    ASSERT_EQ(runLua("setClipboardText(window.edit.text); clipboardBack = getClipboardText()"), std::nullopt);
    EXPECT_EQ(luaValue("clipboardBack"), bytes);
    ASSERT_EQ(runLua("window.edit.text = '\xD0\x96 \xE6\x97\xA5 \xF0\x9F\x98\x80'"), std::nullopt);
    EXPECT_EQ(editText(), L"\u0416 \u65e5 \U0001F600");
    EXPECT_EQ(scriptErrorWindowText("\xE6\x97\xA5 failed"), L"\u65e5 failed");
    ASSERT_EQ(runLua("local file = window.menubar[1]; local label = file.text\n"
                     "file.text = '\xE6\x96\x87\xE4\xBB\xB6'; menuLabel = file.text; file.text = label"),
              std::nullopt);
    EXPECT_EQ(luaValue("menuLabel"), "\xE6\x96\x87\xE4\xBB\xB6");
    DialogAnswerer answer(pressButton(IDOK));
    ASSERT_EQ(runLua("entered = prompt('\xE6\xA0\x87', '\xD0\x96\xF0\x9F\x98\x80', '\xE4\xB8\x96')"),
              std::nullopt);
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(answer.title(), L"\u4e16");
    EXPECT_EQ(luaValue("entered"), "\xD0\x96\xF0\x9F\x98\x80");
  }
  {
    ScriptEncodingScope scope(0);
    setEditText(text, 0, 0);
    EXPECT_EQ(luaValue("window.edit.text"), "\xE9 ? ? ??");
    EXPECT_EQ(luaValue("window.filename"), ansiOf(name));
    setEditText(L"plain", 0, 0);  // nothing the script cannot see is replaced
    ASSERT_EQ(runLua("window.edit.text = 'caf\\233'"), std::nullopt);
    EXPECT_EQ(editText(), L"caf\u00e9");
    EXPECT_EQ(scriptErrorWindowText("caf\xE9"), L"caf\u00e9");
  }
}

// Lua's own file functions and the directory functions, on a folder and files
// named in Chinese, Cyrillic and Japanese: the names on disk are those very
// characters.
TEST_F(ScriptEncodingTest, LuaFileFunctionsTakeUtf8Names) {
  ScriptEncodingScope scope(65001);
  TempFolder temporary;
  const std::wstring folder = temporary.file(L"\u76ee\u5f55 \u041f\u0430\u043f\u043a\u0430");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  _wputenv(L"WELO_SCRIPT_TEST=\u4e16\u754c");
  ASSERT_EQ(runLua("folder = [==[" + utf8Of(folder) + "]==]\n" + R"(
    local text = folder .. '\\文件.txt'
    local function write(name, content)
      local file = assert(io.open(name, 'w'))
      file:write(content)
      file:close()
    end
    write(text, '第一行\n第二行\n')
    local lines = {}
    for line in io.lines(text) do lines[#lines + 1] = line end
    assert(lines[2] == '第二行', 'io.lines')
    write(folder .. '\\模块.lua', 'return "loaded"')
    assert(dofile(folder .. '\\模块.lua') == 'loaded', 'dofile')
    assert(loadfile(folder .. '\\模块.lua')() == 'loaded', 'loadfile')
    package.path = folder .. '\\?.lua'
    assert(require('模块') == 'loaded', 'require')
    assert(os.rename(text, folder .. '\\改名.txt'))
    assert(isfile(folder .. '\\改名.txt') and not isfile(text) and isdir(folder), 'isfile, isdir')
    local listed = {}
    for name in io.files(folder) do listed[name] = true end
    assert(listed['改名.txt'] and listed['模块.lua'], 'io.files')
    local directory = assert(io.opendir(folder))
    local first = directory:next()
    directory:close()
    assert(first, 'io.opendir')
    write(folder .. '\\删除.txt', '')
    assert(os.remove(folder .. '\\删除.txt'))
    assert(os.getenv('WELO_SCRIPT_TEST') == '世界', 'os.getenv')
    assert(type(os.tmpname()) == 'string', 'os.tmpname'))"),
            std::nullopt);
  EXPECT_NE(GetFileAttributesW((folder + L"\\\u6539\u540d.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW((folder + L"\\\u6a21\u5757.lua").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((folder + L"\\\u5220\u9664.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  // Written in text mode, as io.open's "w" asks.
  EXPECT_EQ(readFile(folder + L"\\\u6539\u540d.txt"), "\xE7\xAC\xAC\xE4\xB8\x80\xE8\xA1\x8C\r\n"
                                                     "\xE7\xAC\xAC\xE4\xBA\x8C\xE8\xA1\x8C\r\n");
  ASSERT_EQ(runLua("package.loaded['\xE6\xA8\xA1\xE5\x9D\x97'] = nil"), std::nullopt);
}

// The temporary folder for the length of a scope (TMP and TEMP, which
// GetTempPathW reads).
class TemporaryFolderScope {
 public:
  explicit TemporaryFolderScope(const std::wstring& folder) : tmp_(value(L"TMP")), temp_(value(L"TEMP")) {
    SetEnvironmentVariableW(L"TMP", (folder + L"\\").c_str());
    SetEnvironmentVariableW(L"TEMP", (folder + L"\\").c_str());
  }
  ~TemporaryFolderScope() {
    SetEnvironmentVariableW(L"TMP", tmp_.c_str());
    SetEnvironmentVariableW(L"TEMP", temp_.c_str());
  }

 private:
  static std::wstring value(const wchar_t* name) {
    wchar_t text[MAX_PATH * 2] = {};
    GetEnvironmentVariableW(name, text, MAX_PATH * 2);
    return text;
  }
  std::wstring tmp_, temp_;
};

// os.tmpname and io.tmpfile make their files in the temporary folder, named
// in any characters: os.tmpname's at once (so its name is taken), io.tmpfile's
// gone again once it is closed.
TEST_F(ScriptEncodingTest, TemporaryFilesAreMadeInTheTemporaryFolder) {
  ScriptEncodingScope scope(65001);
  TempFolder temporary;
  const std::wstring folder = temporary.file(L"\u4e34\u65f6 \u041f\u0430\u043f\u043a\u0430");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  TemporaryFolderScope redirected(folder);
  ASSERT_EQ(runLua(R"(
    named = os.tmpname()
    assert(io.open(named, 'r'), 'made at once'):close()
    local file = assert(io.open(named, 'w'))
    file:write('named')
    file:close()
    unnamed = assert(io.tmpfile())
    unnamed:write('unnamed')
    unnamed:seek('set'))"),
            std::nullopt);
  const std::string named = luaValue("named");
  EXPECT_EQ(named.substr(0, utf8Of(folder).size() + 1), utf8Of(folder) + "\\") << named;
  const std::vector<std::wstring> open = TempFolder::namesIn(folder);
  EXPECT_EQ(open.size(), 2u) << "the named file and the open unnamed one";
  EXPECT_EQ(luaValue("unnamed:read('*a')"), "unnamed");
  ASSERT_EQ(runLua("unnamed:close()"), std::nullopt);
  const std::vector<std::wstring> left = TempFolder::namesIn(folder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(readFile(folder + L"\\" + left[0]), "named");
  EXPECT_EQ(utf8Of(folder + L"\\" + left[0]), named);
}

// Windows and the clipboard end a text at a NUL: a text holding one is a
// script error wherever it would reach one, and nothing changes. A file name
// holding one names no file.
TEST_F(ScriptEncodingTest, ANulIsRefusedWhereAWindowWouldCutItAndNamesNoFile) {
  setEditText(L"kept", 1, 2);
  const char* const refused[] = {
      "window.edit.text = 'before\\0after'",
      "window.edit.selectedText = 'x\\0y'",
      "window.edit:insert('x\\0y', 1)",
      "window.edit:append('x\\0y')",
      "setClipboardText('x\\0y')",
      "choice('pick', {'a\\0b'}, 'title', true)",
      "output('label', 'x\\0y')",
      "window.menubar:add('a\\0b', function() end)",
  };
  for (const char* code : refused) {
    const std::optional<std::string> error = runLua(code);
    ASSERT_TRUE(error) << code;
    EXPECT_NE(error->find("NUL character"), std::string::npos) << code << ": " << *error;
    EXPECT_EQ(editText(), L"kept") << code;
    closeScriptWindows();
  }
  const std::string program = ansiOf(programFile());
  ASSERT_EQ(runLua("program = [[" + program + "]]"), std::nullopt);
  EXPECT_EQ(luaValue("isfile(program)"), "true") << program;
  const char* const noFile[] = {
      "isfile(program .. '\\0junk')",
      "isdir('C:\\\\windows\\0junk')",
      "select('#', io.opendir('C:\\\\windows\\0junk'))",
      "select('#', io.files('C:\\\\windows\\0junk'))",
      "select('#', playSound('x\\0y'))",
  };
  const char* const answers[] = {"false", "false", "0", "0", "0"};
  for (size_t i = 0; i < std::size(noFile); ++i) EXPECT_EQ(luaValue(noFile[i]), answers[i]) << noFile[i];
  EXPECT_EQ(luaValue("isdir('C:\\\\windows')"), "true");
  EXPECT_EQ(luaValue("select('#', io.opendir('C:\\\\windows'))"), "1");
}

// A native function that runs out of memory gives the script error "not
// enough memory"; the state goes on working.
TEST_F(ScriptEncodingTest, MemoryFailureInANativeIsAScriptError) {
  EXPECT_EQ(luaValue("select(2, pcall(runOutOfMemory))"), "not enough memory");
  const std::optional<std::string> error = runLua("runOutOfMemory()");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "not enough memory");
  EXPECT_EQ(luaValue("1 + 1"), "2");
}

}  // namespace
