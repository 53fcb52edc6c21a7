// Runs Lua chunks in the editor's own script host, under scriptLock as an
// event handler would.
#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// Runs a chunk (named "snippet"); the error text with its traceback, or no value.
std::optional<std::string> runLua(const std::string& code);
// tostring() of a Lua expression; "error: " and the message when it fails.
std::string luaValue(const std::string& expression);
// Pumps messages (a background run may need the UI thread) until done() or
// the timeout; false on timeout.
bool waitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
