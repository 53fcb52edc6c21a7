// The one place where every script error ends.
#pragma once
#include <string>

// Reports an error that escaped script code: "Lua error : %s\r\n" on standard
// output and the error beep. text is the error's text as script text
// (null is reported as an error without text). Called on any thread, with
// scriptLock held; touches no Lua state.
void reportScriptError(const char* text);
// The report's text as the error window shows it: UTF-16 with every line
// break (CR LF, LF or CR alone) made CR LF.
std::wstring scriptErrorWindowText(const char* text);
