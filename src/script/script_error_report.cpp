#include "script/script_error_report.h"

#include <windows.h>

#include <cstdio>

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
  std::wstring result;
  result.reserve(wide.size() + wide.size() / 16 + 2);
  for (size_t i = 0; i < wide.size(); ++i) {
    const wchar_t unit = wide[i];
    if (unit == L'\r' || unit == L'\n') {
      if (unit == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
      result += L"\r\n";
    } else {
      result += unit;
    }
  }
  return result;
}
