#include "script/script_error_report.h"

#include <windows.h>

#include <cstdio>

#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "document/text_conversion.h"

namespace {

constexpr char NO_TEXT[] = "(error object without text)";

}  // namespace

void reportScriptError(const char* text) {
  if (!text) text = NO_TEXT;
  std::printf("Lua error : %s\r\n", text);
  std::fflush(stdout);
  MessageBeep(MB_ICONERROR);
  // The "Script error" output window opens here, from any thread through
  // runOnUiThread, with the label "The following script error has occured: "
  // and scriptErrorWindowText(text) as its content.
}

std::wstring scriptErrorWindowText(const char* text) {
  std::wstring wide = toWide(text ? text : NO_TEXT, 0, CP_ACP).value_or(std::wstring());
  return convertLineEndings(std::move(wide), LINE_ENDING_CRLF);
}
