/*
 * Sends an error's text to standard output as it came, and to the error window, once one is set,
 * as UTF-16 with CR LF line breaks.
 */
#include "script/script_error_report.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "resources/messages.h"
#include "script/script_text.h"

namespace {

ScriptErrorWindow errorWindow = nullptr;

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

std::wstring scriptErrorWindowText(const char* text) {
  if (!text) text = ERROR_WITHOUT_TEXT;
  std::wstring wide = wideFromScript(text, std::strlen(text));
  return convertLineEndings(std::move(wide), LINE_ENDING_CRLF);
}
