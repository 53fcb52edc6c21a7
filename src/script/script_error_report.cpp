#include "script/script_error_report.h"

#include <windows.h>

#include <cstdio>

#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "document/text_conversion.h"
#include "script_objects/output_window.h"

namespace {

constexpr char NO_TEXT[] = "(error object without text)";

}  // namespace

void reportScriptError(const char* text) {
  if (!text) text = NO_TEXT;
  std::printf("Lua error : %s\r\n", text);
  std::fflush(stdout);
  MessageBeep(MB_ICONERROR);
  openOutputWindow(L"The following script error has occured: ", scriptErrorWindowText(text).c_str(),
                   L"Script error");
}

std::wstring scriptErrorWindowText(const char* text) {
  std::wstring wide = toWide(text ? text : NO_TEXT, 0, CP_ACP).value_or(std::wstring());
  return convertLineEndings(std::move(wide), LINE_ENDING_CRLF);
}
