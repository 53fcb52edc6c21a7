#include "script/script_error_report.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "lua.h"
#include "resources/messages.h"
#include "script/script_text.h"

namespace {

ScriptErrorWindow errorWindow = nullptr;

// A script file the host loaded: its name as script text, which its chunk
// is named by, and its real path.
struct ScriptFileName {
  std::string chunk;
  std::wstring path;
};
std::vector<ScriptFileName> scriptFileNames;

// How much of a longer chunk name Lua's messages keep, behind "...": the
// room for a source in run-time messages and tracebacks (LUA_IDSIZE), and in
// syntax errors (the lexer's 80), each less the room for the dots.
constexpr size_t SHOWN_NAME_BYTES[] = {LUA_IDSIZE - sizeof(" '...' "), 80 - sizeof(" '...' ")};

// The forms in which messages show the chunk: the whole name, or its cut end.
std::vector<std::string> shownForms(const std::string& chunk) {
  std::vector<std::string> forms = {chunk};
  for (size_t kept : SHOWN_NAME_BYTES)
    if (chunk.size() > kept) forms.push_back("..." + chunk.substr(chunk.size() - kept));
  return forms;
}

// The next place in text, from start, that shows a script file's name:
// where, how many bytes, and the path to show there.
struct ShownName {
  size_t at = std::string_view::npos;
  size_t length = 0;
  const std::wstring* path = nullptr;
};

ShownName nextShownName(std::string_view text, size_t start) {
  ShownName next;
  for (const ScriptFileName& name : scriptFileNames)
    for (const std::string& form : shownForms(name.chunk)) {
      const size_t at = text.find(form, start);
      if (at < next.at || (at == next.at && at != std::string_view::npos && form.size() > next.length))
        next = {at, form.size(), &name.path};
    }
  return next;
}

}  // namespace

void reportScriptError(const char* text) {
  if (!text) text = ERROR_WITHOUT_TEXT;
  std::printf("Lua error : %s\r\n", text);
  std::fflush(stdout);
  MessageBeep(MB_ICONERROR);
  // The converted text is a temporary that ends with this statement, so the window must copy what
  // it keeps.
  if (errorWindow) errorWindow(scriptErrorWindowText(text).c_str());
}

void setScriptErrorWindow(ScriptErrorWindow show) { errorWindow = show; }

void nameScriptFile(const std::string& chunk, const wchar_t* path) {
  if (chunk.empty()) return;
  for (const ScriptFileName& name : scriptFileNames)
    if (name.chunk == chunk && name.path == path) return;
  scriptFileNames.push_back({chunk, path});
}

const wchar_t* scriptFilePath(const char* chunk) {
  for (const ScriptFileName& name : scriptFileNames)
    if (name.chunk == chunk) return name.path.c_str();
  return nullptr;
}

std::wstring scriptErrorWindowText(const char* text) {
  if (!text) text = ERROR_WITHOUT_TEXT;
  const std::string_view bytes(text);
  std::wstring wide;
  for (size_t start = 0; start < bytes.size();) {
    const ShownName name = nextShownName(bytes, start);
    const size_t end = std::min(name.at, bytes.size());
    wide += wideFromScript(bytes.data() + start, end - start);
    if (!name.path) break;
    wide += *name.path;
    start = end + name.length;
  }
  return convertLineEndings(std::move(wide), LINE_ENDING_CRLF);
}
