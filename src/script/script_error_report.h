// The one place where every script error ends.
#pragma once
#include <string>

// Shows a report to the user in a window of the layer above (the bindings'
// output window); text is scriptErrorWindowText's. Set once at start, on the
// UI thread; until then a report only prints and beeps.
using ScriptErrorWindow = void (*)(const wchar_t* text);
void setScriptErrorWindow(ScriptErrorWindow show);

// Reports an error that escaped script code: "Lua error : %s\r\n" on standard
// output, the error beep and the error window. text is the error's text as script text
// (null is reported as an error without text). Called on any thread, with
// scriptLock held; touches no Lua state.
void reportScriptError(const char* text);
// The report's text as the error window shows it: UTF-16 with every line
// break (CR LF, LF or CR alone) made CR LF, and the names of the script files
// the host loaded given as their real paths: Lua's messages hold a chunk name
// in the script encoding, which may not spell it, and cut a long one short.
std::wstring scriptErrorWindowText(const char* text);
// Tells the report that the chunk named chunk (without its "@") is the file
// at path. Called with scriptLock held.
void nameScriptFile(const std::string& chunk, const wchar_t* path);
// The real path of the file the chunk named chunk (without its "@") was
// loaded from, or null. Called with scriptLock held.
const wchar_t* scriptFilePath(const char* chunk);
