// Runs Lua snippets against the script objects in the editor's own host,
// with the real main window.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/script_snippets.h"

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
