// Runs Lua snippets against the script objects in the editor's own host,
// with the real main window.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Runs a chunk under scriptLock, as an event handler would; the error text, or no value.
std::optional<std::string> runScript(const std::string& code);
// tostring() of a Lua expression, evaluated under scriptLock.
std::string scriptValue(const std::string& expression);
// The Lua string expression's bytes as UTF-16 (for comparing with control texts).
std::wstring wide(const std::string& text);

// Pumps messages until done() or the timeout; false on timeout.
bool waitFor(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// The open modeless script windows, in list order.
std::vector<HWND> scriptWindows();
// The list or text control of a script window.
HWND fieldOf(HWND window);
std::vector<std::wstring> listItems(HWND list);

// Starts the editor once; each test begins with an empty document and no
// script windows, and leaves none behind.
class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
