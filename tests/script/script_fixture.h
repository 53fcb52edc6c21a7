// Runs real Lua snippets in the editor's own script host, with the real main window.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "lua.h"
#include "support/script_snippets.h"

// What the process writes to standard output while the capture lives.
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  // Everything written so far.
  std::string text() const;

 private:
  std::string path_;
  int saved_ = -1;
};

// What standard output receives while action runs. (Test failures print to
// standard output too, so check after the capture has ended.)
std::string outputOf(const std::function<void()>& action);

// What standard output received while the editor started (the start-up script included).
const std::string& startupOutput();

// Writes a script file in the temporary folder and returns its path.
std::wstring writeScriptFile(const std::wstring& name, const std::string& text);
// Text in the ANSI code page, as scripts and their messages carry it.
std::string ansiOf(const std::wstring& text);
// Waits until a snippet has called signalStart().
bool waitForStartSignal(DWORD timeoutMs = 5000);
// How many times needle occurs in text.
int countOf(const std::string& text, const std::string& needle);

// Ends the test run (exit code 3) should the scope not be left in time: a
// hang then fails the run instead of stalling it.
class HangWatchdog {
 public:
  explicit HangWatchdog(DWORD timeoutMs = 60000);
  ~HangWatchdog();
  HangWatchdog(const HangWatchdog&) = delete;
  HangWatchdog& operator=(const HangWatchdog&) = delete;

 private:
  static DWORD WINAPI watch(void* self);
  HANDLE finished_;
  HANDLE thread_;
  DWORD timeoutMs_;
};

// Starts the editor once (capturing its start-up output), registers the test
// natives, and before each test clears the event handlers and the document.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
