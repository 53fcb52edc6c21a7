// Stopping scripts: the interruption every script runs under, on the UI
// thread and in background runs, and the question the watcher asks about a
// script that holds the UI thread.
#include "script/script_activity.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>
#include <thread>

#include "resources/resource_ids.h"
#include "script/script_watcher.h"
#include "script_fixture.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

using ScriptInterrupt = ScriptTest;

// Scripts that never end by themselves, however they try to go on.
const char* const ENDLESS[] = {
    "while true do end",
    "while true do pcall(function() while true do end end) end",
    "while true do pcall(error, 'caught') end",
    "coroutine.wrap(function() while true do end end)()",
    "sleep(600000)",
    "while true do pcall(sleep, 600000) end",
    // The script's own hooks neither remove ours nor hide from it.
    "debug.sethook() while true do end",
    "debug.sethook(function() end, 'l', 10) while true do end",
    "debug.sethook(function() while true do end end, 'l')\nlocal a = 1\na = 2",
    "xpcall(error, function() while true do end end)",
    "local p = newproxy(true) getmetatable(p).__gc = function() while true do end end p = nil collectgarbage()",
    // One long native call, and the commands a script waits for.
    "while true do local s = string.rep('ab', 2^26) end",
    "while true do os.execute('ping -n 60 127.0.0.1 > nul') end",
    "while true do io.popen('ping -n 60 127.0.0.1'):read('*a') end",
};

// Interrupts the scripts once a snippet has called signalStart().
std::thread interruptAfterStart() {
  return std::thread([] {
    if (waitForStartSignal(10000)) interruptScripts();
  });
}

TEST_F(ScriptInterrupt, StopsAScriptOnTheUiThreadAndTheNextRunsInFull) {
  HangWatchdog watchdog;
  for (const char* code : ENDLESS) {
    std::thread interrupter = interruptAfterStart();
    const std::optional<std::string> error = runLua(std::string("signalStart() ") + code);
    interrupter.join();
    ASSERT_TRUE(error) << code;
    EXPECT_NE(error->find(SCRIPT_INTERRUPTED), std::string::npos) << code << ": " << *error;
    EXPECT_EQ(runLua("local n = 0 for i = 1, 1e6 do n = n + 1 end assert(n == 1e6)"), std::nullopt) << code;
  }
}

TEST_F(ScriptInterrupt, StopsABackgroundRunWhichIsReportedAndReleased) {
  HangWatchdog watchdog;
  for (const char* code : ENDLESS) {
    std::string output;
    {
      StdoutCapture capture;
      std::thread interrupter = interruptAfterStart();
      const std::optional<std::string> error =
          runLua("probe = setmetatable({}, {__mode = 'k'})\n"
                 "local f = function() signalStart() " + std::string(code) + " end\n"
                 "probe[f] = true\n"
                 "executeInBackground(f)");
      waitUntil([&] { return capture.text().find(SCRIPT_INTERRUPTED) != std::string::npos; }, 10000);
      interrupter.join();
      output = capture.text();
      ASSERT_EQ(error, std::nullopt);
    }
    // An error leaving a coroutine carries the place it left from.
    EXPECT_TRUE(std::regex_search(output, std::regex(std::string("Lua error : (snippet:2: )?") +
                                                     SCRIPT_INTERRUPTED + "\nstack traceback:")))
        << code << ": " << output;
    EXPECT_TRUE(waitUntil([] {
      return luaValue("(function() collectgarbage() return next(probe) end)()") == "nil";
    })) << code;
    closeScriptWindows();
  }
}

// A script's hook behind ours gets the events and the count it asked for,
// and debug.gethook sees it alone.
TEST_F(ScriptInterrupt, AScriptsOwnHookRunsAsItAsked) {
  EXPECT_EQ(luaValue("(function()\n"
                     "  local lines = 0\n"
                     "  debug.sethook(function(event, line) lines = lines + 1 end, 'l')\n"
                     "  local a = 1\n"
                     "  local b = 2\n"
                     "  debug.sethook()\n"
                     "  return lines\n"
                     "end)()"),
            "3");
  for (const char* count : {"100", "5000"}) {
    SCOPED_TRACE(count);
    // An empty numeric for loop is one instruction a turn.
    const std::string value = luaValue(std::string("(function()\n"
                                                   "  local counts = 0\n"
                                                   "  debug.sethook(function() counts = counts + 1 end, '', ") +
                                       count +
                                       ")\n"
                                       "  for i = 1, 200000 do end\n"
                                       "  debug.sethook()\n"
                                       "  return counts\n"
                                       "end)()");
    // The hook's own four instructions count too, as in Lua itself.
    EXPECT_NEAR(std::stoi(value), 200000 / (std::stoi(count) - 4), 1);
  }
  EXPECT_EQ(luaValue("(function()\n"
                     "  local f = function() end\n"
                     "  debug.sethook(f, 'cr', 7)\n"
                     "  local hook, mask, count = debug.gethook()\n"
                     "  debug.sethook()\n"
                     "  return tostring(hook == f) .. mask .. count .. tostring(debug.gethook())\n"
                     "end)()"),
            "truecr7nil");
}

// Runs asked for before the user stops the scripts do not start afterwards.
TEST_F(ScriptInterrupt, RunsWaitingToStartAreStoppedToo) {
  HangWatchdog watchdog;
  std::string output;
  {
    StdoutCapture capture;
    std::thread interrupter = interruptAfterStart();
    ASSERT_EQ(runLua("started = 0\n"
                     "for i = 1, 3 do\n"
                     "  executeInBackground(function() started = started + 1 signalStart() while true do end end)\n"
                     "end"),
              std::nullopt);
    waitUntil([&] { return countOf(capture.text(), SCRIPT_INTERRUPTED) == 3; }, 10000);
    interrupter.join();
    output = capture.text();
  }
  EXPECT_EQ(countOf(output, std::string("Lua error : ") + SCRIPT_INTERRUPTED), 3) << output;
  EXPECT_EQ(luaValue("started"), "1");
  closeScriptWindows();
}

// The answer the watcher's question gets, and what it said.
struct Answer {
  std::wstring title;
  int seconds = 0;
};

Answer answerQuestion(int button, DWORD timeoutMs) {
  Answer answer;
  HWND question = nullptr;
  DialogAnswerer answerer(
      [&](HWND box) {
        question = box;
        wchar_t text[128] = {};
        GetDlgItemTextW(box, IDC_RUNNING_TEXT, text, 128);
        std::wsmatch seconds;
        const std::wstring shown = text;
        const std::wregex question(L"A script has been running for (\\d+) seconds\\. Stop it\\?");
        if (std::regex_match(shown, seconds, question)) answer.seconds = std::stoi(seconds[1]);
        pressButton(button)(box);
      },
      timeoutMs);
  answerer.finish();
  answer.title = answerer.title();
  while (question && IsWindow(question)) Sleep(10);
  return answer;
}

// A few seconds into a hold of the UI thread the watcher asks; Wait asks
// again once the hold has lasted twice as long, Stop interrupts the script
// and is not asked again about it.
TEST_F(ScriptInterrupt, TheQuestionAboutAHeldUiThreadWaitsThenStops) {
  HangWatchdog watchdog;
  Answer wait, stop, again;
  std::thread answering([&] {
    wait = answerQuestion(IDCANCEL, 20000);
    stop = answerQuestion(IDOK, 30000);
    again = answerQuestion(IDOK, 1000);
  });
  const std::optional<std::string> error = runLua("while true do end");
  answering.join();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rfind(SCRIPT_INTERRUPTED, 0), 0u) << *error;
  EXPECT_EQ(wait.title, L"Welo");
  EXPECT_GE(wait.seconds, static_cast<int>(FIRST_QUESTION_MS / 1000));
  EXPECT_GE(stop.seconds, 2 * wait.seconds);
  EXPECT_EQ(again.title, L"");
}

// A script inside one native call takes in no keys, which under Wine only
// the question's own window then sees: it is asked about after a second.
TEST_F(ScriptInterrupt, AScriptInOneNativeCallIsAskedAboutAfterASecond) {
  HangWatchdog watchdog;
  Answer stop;
  std::thread answering([&] { stop = answerQuestion(IDOK, 20000); });
  const ULONGLONG start = GetTickCount64();
  const std::optional<std::string> error = runLua("os.execute('ping -n 30 127.0.0.1 > nul')");
  const ULONGLONG took = GetTickCount64() - start;
  answering.join();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rfind(SCRIPT_INTERRUPTED, 0), 0u) << *error;
  EXPECT_EQ(stop.title, L"Welo");
  EXPECT_GE(took, NOT_ANSWERING_MS);
  EXPECT_LT(took, FIRST_QUESTION_MS);
}

// A script that lets the UI thread go by itself takes its question away; one
// that waits for the user's answer holds nothing meanwhile and is not asked about.
TEST_F(ScriptInterrupt, TheQuestionIsOnlyForAScriptThatStillHoldsTheUiThread) {
  HangWatchdog watchdog;
  bool questionLeft = false;
  std::thread watching([&] {
    HWND question = nullptr;
    for (int i = 0; i < 1000 && !question; ++i, Sleep(10)) question = findProcessDialog();
    for (int i = 0; i < 500 && question && IsWindow(question); ++i) Sleep(10);
    questionLeft = question && !IsWindow(question);
  });
  EXPECT_EQ(runLua("local start = os.clock() while os.clock() - start < 7 do end"), std::nullopt);
  watching.join();
  EXPECT_TRUE(questionLeft);

  bool askedMeanwhile = true;
  DialogAnswerer alertAnswered([&](HWND box) {
    Sleep(FIRST_QUESTION_MS + 1500);
    askedMeanwhile = findProcessDialog({box}) != nullptr;
    pressButton(IDOK)(box);
  });
  EXPECT_EQ(runLua("alert('take your time')"), std::nullopt);
  ASSERT_TRUE(alertAnswered.finish());
  EXPECT_FALSE(askedMeanwhile);
}

}  // namespace
