// The script engine: start-up script, errors and tracebacks, background runs,
// the lock, handler calls and the object helpers.
#include "script/script_host.h"

#include <windows.h>

#include <cstdio>
#include <tlhelp32.h>
#include <thread>

#include "app/editor_state.h"
#include "lauxlib.h"
#include "script/editor_events.h"
#include "script/handler_calls.h"
#include "script/script_lock.h"
#include "script_fixture.h"
#include "support/editor_fixture.h"

namespace {

// Light-userdata keys in the registry: the anchors of kept functions.
int anchorCount() {
  // The lock is held for the whole walk, so no background run can change the registry between two
  // lua_next calls.
  ScriptLockHold hold;
  lua_State* L = scriptHost.state;
  int count = 0;
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX)) {
    if (lua_type(L, -2) == LUA_TLIGHTUSERDATA) ++count;
    // Drops the value and leaves the key, which lua_next needs for its next step. The last call
    // pops the key too, so the stack ends as it began.
    lua_pop(L, 1);
  }
  return count;
}

}  // namespace

using ScriptHostTest = ScriptTest;

// Relies on there being no startup.lua beside the test executable. The failure happened while the
// editor started, so it is read from the kept start-up output, not from a new capture.
TEST_F(ScriptHostTest, MissingStartupScriptIsReportedOnceAndTheEditorWorks) {
  const std::string& output = startupOutput();
  EXPECT_EQ(countOf(output, "Lua error : "), 1) << output;
  EXPECT_NE(output.find("Lua error : cannot open " + ansiOf(startupScriptPath()) + ": "), std::string::npos)
      << output;
  EXPECT_NE(output.find("\r\n"), std::string::npos);
  EXPECT_EQ(runLua("answer = 6 * 7"), std::nullopt);
  EXPECT_EQ(luaValue("answer"), "42");
  EXPECT_EQ(windowText(editor.mainWindow), L"Untitled - Welo");
}

TEST_F(ScriptHostTest, StartupScriptPathIsBesideTheExecutable) {
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring expected(module);
  // The + 1 keeps the last backslash, so the file name can be appended directly.
  expected = expected.substr(0, expected.find_last_of(L'\\') + 1) + L"startup.lua";
  EXPECT_EQ(startupScriptPath(), expected);
}

TEST_F(ScriptHostTest, SyntaxErrorNamesFileAndLineWithoutTraceback) {
  const std::wstring path = writeScriptFile(L"welo_syntax.lua", "first = 1\nsecond = = 2\n");
  bool succeeded = true;
  const std::string output = outputOf([&] { succeeded = runStartupScript(path.c_str()); });
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(countOf(output, "Lua error : "), 1) << output;
  // The "\r\n" directly after the message matters: a traceback would follow a bare "\n" instead.
  // The file is parsed as a whole before it runs, so the error in its second line also keeps the
  // first from taking effect.
  EXPECT_NE(output.find("Lua error : " + ansiOf(path) + ":2: unexpected symbol near '='\r\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("stack traceback"), std::string::npos) << output;
  EXPECT_EQ(luaValue("first"), "nil");  // nothing of the file ran
}

// The script fails on its third line. What the first two lines did must last, both the plain
// global and the handler, while the fourth line must never run.
TEST_F(ScriptHostTest, RunTimeErrorHasTracebackAndEarlierSettingsStay) {
  const std::wstring path = writeScriptFile(
      L"welo_runtime.lua",
      "early = 1\nwindow.onAfterNew = function() newSeen = true end\nerror('boom')\nlate = 2\n");
  bool succeeded = true;
  const std::string output = outputOf([&] { succeeded = runStartupScript(path.c_str()); });
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(countOf(output, "Lua error : "), 1) << output;
  EXPECT_NE(output.find(ansiOf(path) + ":3: boom\nstack traceback:\n"), std::string::npos) << output;
  EXPECT_EQ(luaValue("early"), "1");
  EXPECT_EQ(luaValue("late"), "nil");
  // Raised after the failed script has returned, which shows that the handler it set is still
  // connected and callable.
  raiseAfterNew();
  EXPECT_EQ(luaValue("newSeen"), "true");
}

// Any file name can be run, and its messages name it (in the ANSI code page,
// as scripts see names) with the right line numbers.
TEST_F(ScriptHostTest, ScriptFilesRunFromAnyPathAndNameThemselves) {
  const struct {
    const wchar_t* name;
    const char* text;
    const char* where;  // where the error is said to be
  } cases[] = {
      {L"welo_\u0442\u0435\u0441\u0442_\u4e16\u754c.lua", "ran = 1\nerror('here')\n", ":2: here"},
      {L"welo_hash.lua", "#!/usr/bin/lua, skipped\nran = 1\nerror('here')\n", ":3: here"},
  };
  for (const auto& c : cases) {
    const std::wstring path = writeScriptFile(c.name, c.text);
    // Cleared for each case, so the 1 left by the case before cannot pass for this one.
    ASSERT_EQ(runLua("ran = nil"), std::nullopt);
    const std::string output = outputOf([&] { runStartupScript(path.c_str()); });
    DeleteFileW(path.c_str());
    EXPECT_EQ(luaValue("ran"), "1") << output;
    // In the second case the "#!" line is skipped but still counted: error('here') stands on the
    // third line of the file and must be reported as ":3:".
    EXPECT_NE(output.find("Lua error : " + ansiOf(path) + c.where + "\nstack traceback:"), std::string::npos)
        << output;
  }
}

TEST_F(ScriptHostTest, BackgroundFunctionRunsAfterTheScriptOnAnotherThread) {
  // The script asks for the background run first and then keeps the lock for 100 ms. A run that
  // did not wait for the script would have time to add its entry first, and the order would be
  // reversed.
  const std::wstring path = writeScriptFile(L"welo_background.lua",
                                           "order = {}\n"
                                           "executeInBackground(function()\n"
                                           "  order[#order + 1] = 'background'\n"
                                           "  backgroundThread = threadId()\n"
                                           "end)\n"
                                           "holdFor(100)\n"
                                           "order[#order + 1] = 'script'\n");
  EXPECT_TRUE(runStartupScript(path.c_str()));
  ASSERT_TRUE(waitUntil([] { return luaValue("#order") == "2"; }));
  EXPECT_EQ(luaValue("table.concat(order, ',')"), "script,background");
  // Here threadId() gives the thread that evaluates this expression, which must differ from the
  // one the function stored.
  EXPECT_EQ(luaValue("backgroundThread == threadId()"), "false");
}

// A background run that never lets go by itself hands the lock to the UI
// thread at its next hook: the event runs in the middle of the run.
TEST_F(ScriptHostTest, EventRaisedDuringABackgroundRunIsHandledInTheMiddleOfIt) {
  HangWatchdog watchdog;
  // The loop in the run can end only through the handler: 'start' makes #log 1, the event makes it
  // 2, and then 'end' makes it 3. Were the lock not handed over, the run would spin and the raise
  // would wait until the watchdog ended the process.
  ASSERT_EQ(runLua("log = {}\n"
                   "window.onUpDown = function() log[#log + 1] = 'event' end\n"
                   "executeInBackground(function()\n"
                   "  log[#log + 1] = 'start'\n"
                   "  signalStart()\n"
                   "  while #log < 2 do end\n"
                   "  log[#log + 1] = 'end'\n"
                   "end)\n"),
            std::nullopt);
  ASSERT_TRUE(waitForStartSignal());
  raiseUpDown(0);
  EXPECT_TRUE(waitUntil([] { return luaValue("#log") == "3"; }));
  EXPECT_EQ(luaValue("table.concat(log, ',')"), "start,event,end");
}

TEST_F(ScriptHostTest, ExecuteInBackgroundRefusesANonFunctionAndKeepsNothing) {
  // Counted beforehand and compared afterwards, so anchors that belong to the editor or to other
  // handlers do not matter.
  const int anchors = anchorCount();
  const std::optional<std::string> error = runLua("executeInBackground(5)");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("bad argument #1 to 'executeInBackground' (function expected, got number)"),
            std::string::npos)
      << *error;
  EXPECT_EQ(anchorCount(), anchors);
}

// The probe table holds its keys weakly, so the function stays in it only while something else
// refers to it, such as an anchor or a running call. Once next(probe) gives nil after a full
// collection, the function has been let go. The 20 ms hold inside each run gives a second thread
// time to show an overlap.
TEST_F(ScriptHostTest, SameFunctionTwiceRunsTwiceInTurnAndIsReleasedAfterTheSecond) {
  std::optional<std::string> error;
  bool finished = false;
  const std::string output = outputOf([&] {
    error = runLua(
        "runs, overlap, running = 0, false, false\n"
        "probe = setmetatable({}, {__mode = 'k'})\n"
        "local f = function()\n"
        "  if running then overlap = true end\n"
        "  running = true\n"
        "  runs = runs + 1\n"
        "  holdFor(20)\n"
        "  collectgarbage()\n"
        "  running = false\n"
        "end\n"
        "probe[f] = true\n"
        "executeInBackground(f)\n"
        "executeInBackground(f)\n");
    // The run counter rises at the start of a run, so 2 alone could mean that the second is still
    // going. The running flag must be false as well.
    finished = waitUntil([] { return luaValue("runs") == "2" && luaValue("running") == "false"; });
  });
  ASSERT_EQ(error, std::nullopt);
  ASSERT_TRUE(finished);
  EXPECT_EQ(luaValue("overlap"), "false");
  EXPECT_EQ(output.find("Lua error"), std::string::npos) << output;
  // Both runs have ended: no anchor keeps the function any longer.
  EXPECT_TRUE(waitUntil(
      [] { return luaValue("(function() collectgarbage() return next(probe) end)()") == "nil"; }));
}

TEST_F(ScriptHostTest, BackgroundErrorIsReportedAndTheFunctionReleased) {
  std::optional<std::string> error;
  std::string output;
  {
    StdoutCapture capture;
    error = runLua(
        "probe = setmetatable({}, {__mode = 'k'})\n"
        "local f = function() error('background boom') end\n"
        "probe[f] = true\n"
        "executeInBackground(f)\n");
    // The error is reported from another thread at an unknown time, so the capture has to stay
    // open until the text arrives. The result of the wait is not looked at: after a timeout the
    // count below is 0 and fails.
    waitUntil([&] { return capture.text().find("background boom") != std::string::npos; });
    output = capture.text();
  }
  ASSERT_EQ(error, std::nullopt);
  EXPECT_EQ(countOf(output, "Lua error : "), 1) << output;
  EXPECT_NE(output.find("background boom\nstack traceback:"), std::string::npos) << output;
  EXPECT_TRUE(waitUntil(
      [] { return luaValue("(function() collectgarbage() return next(probe) end)()") == "nil"; }));
}

// A background run holds the lock and keeps asking the UI thread for work
// while the UI thread waits for the lock in event raisers: neither may hang.
TEST_F(ScriptHostTest, UiThreadWaitingForTheLockServesABackgroundRun) {
  HangWatchdog watchdog;

  // The run makes 20 times 10 UI calls while it holds the lock. If the UI thread only blocked
  // while waiting for that lock, each side would wait for the other, and the watchdog would end
  // the process.
  ASSERT_EQ(runLua("events, done = 0, false\n"
                   "window.onUpDown = function() events = events + 1 end\n"
                   "executeInBackground(function()\n"
                   "  signalStart()\n"
                   "  for i = 1, 20 do served = pokeUi(10) end\n"
                   "  done = true\n"
                   "end)\n"),
            std::nullopt);
  ASSERT_TRUE(waitForStartSignal());
  // Each raise must reach the handler, whether or not it had to wait for the lock, so the event
  // count has to be exactly 50.
  for (int i = 0; i < 50; ++i) raiseUpDown(i % 2 ? 0x20 : 0);
  EXPECT_TRUE(waitUntil([] { return luaValue("done") == "true"; }, 20000));
  EXPECT_EQ(luaValue("events"), "50");
  // The counter behind pokeUi covers the whole process, hence "at least": this run alone adds 200.
  EXPECT_EQ(luaValue("served >= 200"), "true");
}

// Exit chosen by a background run: the run waits for the UI thread to close
// the window, and lends it the lock meanwhile, so onBeforeClose runs.
TEST_F(ScriptHostTest, ExitFromABackgroundRunRaisesOnBeforeClose) {
  // The message loop below has no time limit of its own, so a run that never sets done is stopped
  // only by this watchdog.
  HangWatchdog watchdog;
  ASSERT_EQ(runLua("closes, done = 0, false\n"
                   "window.onBeforeClose = function() closes = closes + 1 end\n"
                   "executeInBackground(function()\n"
                   "  local file = window.menubar[1]\n"
                   "  for i = 1, #file do\n"
                   "    if file[i].text == 'E&xit' then file[i].onAction() end\n"
                   "  end\n"
                   "  done = true\n"
                   "end)\n"),
            std::nullopt);
  // Serve the messages the run sends, but leave the quit message queued.
  while (luaValue("done") != "true") {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    Sleep(5);
  }
  // Closing the window leaves a quit message in the queue. It has to be taken out here, or later
  // tests that pump messages would meet it.
  EXPECT_TRUE(takeQuitMessage());
  EXPECT_EQ(luaValue("closes"), "1");
}

// A run lends the lock to the UI thread alone: two runs that keep asking the
// UI thread for work still run one after the other.
TEST_F(ScriptHostTest, RunsThatLendTheLockStillGoOneAfterTheOther) {
  HangWatchdog watchdog;
  // The whole text is compared at the end, so the document must start empty.
  resetDocument();
  ASSERT_EQ(runLua("finished = 0\n"
                   "for _, letter in ipairs{'a', 'b'} do\n"
                   "  executeInBackground(function()\n"
                   "    for i = 1, 20 do window.edit:append(letter) end\n"
                   "    finished = finished + 1\n"
                   "  end)\n"
                   "end\n"),
            std::nullopt);
  ASSERT_TRUE(waitUntil([] { return luaValue("finished") == "2"; }));
  const std::wstring text = editText();
  // Which run goes first is left open. Had one run got the lock while the other was lending it to
  // the UI thread during an append, the letters would be mixed, as in "aabab".
  EXPECT_TRUE(text == std::wstring(20, L'a') + std::wstring(20, L'b') ||
              text == std::wstring(20, L'b') + std::wstring(20, L'a'))
      << std::string(text.begin(), text.end());
  resetDocument();
}

// While a run sleeps, the UI thread's events run.
TEST_F(ScriptHostTest, ASleepingRunLendsTheLock) {
  HangWatchdog watchdog;
  // The handler stores the opposite of slept at the moment it runs. If the sleeping run kept the
  // lock, the event would wait for it to end, find slept true and store false.
  ASSERT_EQ(runLua("slept = false\n"
                   "window.onUpDown = function() eventBeforeWaking = not slept end\n"
                   "executeInBackground(function() signalStart() sleep(1000) slept = true end)\n"),
            std::nullopt);
  // The signal comes just before the sleep, so the raise below falls within that second.
  ASSERT_TRUE(waitForStartSignal());
  raiseUpDown(0);
  EXPECT_EQ(luaValue("eventBeforeWaking"), "true");
  EXPECT_TRUE(waitUntil([] { return luaValue("slept") == "true"; }));
}

// A message sent by a thread that does not hold the lock (another instance
// handing over a file, say) raises its event once a short background run ends.
TEST_F(ScriptHostTest, EventRaisedForAnotherSendersMessageWaitsForTheLock) {
  HangWatchdog watchdog;
  // Unlike sleep in the test above, holdFor keeps the lock while it waits. The close event
  // therefore cannot run its handler until the run has ended.
  ASSERT_EQ(
      runLua("closes, done = 0, false\n"
             "window.onBeforeClose = function() closes = closes + 1 end\n"
             "executeInBackground(function() signalStart(); holdFor(300); done = true end)\n"),
      std::nullopt);
  ASSERT_TRUE(waitForStartSignal());
  // Sent from another thread because SendMessageW on the window's own thread would call the window
  // procedure directly instead of waiting to be served.
  std::thread sender([] { SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0); });
  EXPECT_EQ(luaValue("done"), "true");  // served the close while waiting for the lock
  // SendMessageW returns only after the UI thread has handled the close. Joining before the line
  // above would have left the two threads waiting for each other.
  sender.join();
  EXPECT_TRUE(takeQuitMessage());
  EXPECT_EQ(luaValue("closes"), "1");
}

TEST_F(ScriptHostTest, RunCommandHandlerCallsTheKeptFunctionOnlyWhileItIsSet) {
  HandlerRef command;
  command.anchorKey = reinterpret_cast<void*>(20003);
  {
    ScriptLockHold hold;
    lua_State* L = scriptHost.state;
    // The kept function adds 1 plus the number of its arguments. Two calls without arguments give
    // 2, while a single stray argument in each would give 4.
    luaL_dostring(
        L, "commands = 0; return function(...) commands = commands + 1 + select('#', ...) end");
    assignHandler(L, command, -1);
    // Assigning by index -1 works on the function that the chunk returned. The stack is then
    // emptied, so nothing stays behind in the shared state.
    lua_settop(L, 0);
  }
  runCommandHandler(command);
  runCommandHandler(command);
  EXPECT_EQ(luaValue("commands"), "2");  // twice, with no arguments

  {
    ScriptLockHold hold;
    // Assigning nil clears the handler. The key stays in the reference, so the next call shows
    // that a set key without a function does nothing.
    lua_pushnil(scriptHost.state);
    assignHandler(scriptHost.state, command, -1);
    lua_settop(scriptHost.state, 0);
  }
  runCommandHandler(command);
  EXPECT_EQ(luaValue("commands"), "2");
  // A default reference has never had a function assigned and must be ignored in the same way.
  runCommandHandler(HandlerRef{});
  EXPECT_EQ(luaValue("commands"), "2");
}

TEST_F(ScriptHostTest, HandlerErrorIsReportedOnceWithItsTraceback) {
  ASSERT_EQ(runLua("window.onAfterNew = function() local x = nil; return x.field end"),
            std::nullopt);
  const std::string output = outputOf(raiseAfterNew);
  EXPECT_EQ(countOf(output, "Lua error : "), 1) << output;
  EXPECT_NE(output.find("attempt to index local 'x' (a nil value)\nstack traceback:\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(runLua("ok = true"), std::nullopt);  // the state stays usable
}

// Values that Lua cannot turn into text are described by their type and get no traceback, so
// "\r\n" follows at once. A number does count as text: 12 is reported as "12" with a traceback.
// Its level 0 stops error from putting the script position in front.
TEST_F(ScriptHostTest, ErrorValuesWithoutTextAreDescribed) {
  const struct {
    const char* raise;
    const char* reported;
  } cases[] = {
      {"error({})", "Lua error : (error object is a table value)\r\n"},
      {"error(nil)", "Lua error : (error object is a nil value)\r\n"},
      {"error(true)", "Lua error : (error object is a boolean value)\r\n"},
      {"error(12, 0)", "Lua error : 12\nstack traceback:\n"},
  };
  for (const auto& test : cases) {
    ASSERT_EQ(runLua(std::string("window.onAfterNew = function() ") + test.raise + " end"),
              std::nullopt);
    const std::string output = outputOf(raiseAfterNew);
    EXPECT_NE(output.find(test.reported), std::string::npos) << test.raise << ": " << output;
  }
}

// The step that adds the traceback is broken in two ways: by a function that itself fails and by
// removing the debug table. E1 must then name the new failure and E2 the error that started it, so
// the first cause is not lost.
TEST_F(ScriptHostTest, FailingTracebackGivesTheErrorInErrorHandlingLines) {
  const struct {
    const char* breakTraceback;
    const char* newError;
  } cases[] = {
      {"debug.traceback = function() error('traceback broke', 0) end", "traceback broke"},
      {"debug = nil", "attempt to call a nil value"},
  };
  for (const auto& test : cases) {
    // The originals are saved in the same chunk, before the breaking code runs. The handler's
    // error uses level 0, so E2 is exactly "first error" with no position.
    ASSERT_EQ(runLua("savedDebug, savedTraceback = debug, debug.traceback\n"
                     "window.onAfterNew = function() error('first error', 0) end\n" +
                     std::string(test.breakTraceback)),
              std::nullopt);
    const std::string output = outputOf(raiseAfterNew);
    // Put back before the checks, because later errors need the traceback again. The table comes
    // first: with debug still nil, setting debug.traceback would itself raise an error.
    ASSERT_EQ(runLua("debug = savedDebug; debug.traceback = savedTraceback"), std::nullopt);
    EXPECT_NE(output.find("Error in error handling !\r\nE1 : " + std::string(test.newError)),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("\r\nE2 : first error\r\n"), std::string::npos) << output;
    // The report carries the handler's own error.
    EXPECT_NE(output.find("Lua error : " + std::string(test.newError)), std::string::npos)
        << output;
  }
}

// The type function seen here returns a metatable's __name as it stands, whatever its Lua type.
// Only a missing one falls back to the usual name, so false is returned while an empty metatable
// gives "table". Comparing with 5 inside Lua shows that the number is not turned into a string.
// Called without an argument, it answers "no value" instead of raising an error.
TEST_F(ScriptHostTest, TypeNamesTheEditorsObjectKinds) {
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"type(window)", "table"},
      {"type()", "no value"},
      {"type(nil)", "nil"},
      {"type(3)", "number"},
      {"type(window.hwnd)", "userdata"},
      {"type(makeTestObject())", "testkind"},
      {"type(setmetatable({}, {__name = 5})) == 5", "true"},
      {"type(setmetatable({}, {__name = false}))", "false"},
      {"type(setmetatable({}, {}))", "table"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(luaValue(test.expression), test.expected) << test.expression;
}

TEST_F(ScriptHostTest, RegisterClassMakesANamedSelfIndexedGlobalMetatable) {
  // The metatable is also a global under the kind's name, so scripts can reach it. Its __index is
  // the table itself, which makes a function added to it callable as a method of every object of
  // that kind.
  EXPECT_EQ(luaValue("getmetatable(makeTestObject()) == testkind"), "true");
  EXPECT_EQ(luaValue("testkind.__index == testkind and testkind.__name"), "testkind");
  // Registering again finds the same table.
  EXPECT_EQ(runLua("first = testkind; makeTestObject()"), std::nullopt);
  // Each makeTestObject call registers the kind again. A new table each time would cut older
  // objects off from methods added later.
  EXPECT_EQ(luaValue("first == testkind"), "true");
}

// An unknown kind raises no error: the object is still created, and type falls back to the plain
// "userdata".
TEST_F(ScriptHostTest, NewObjectWithoutRegisteredKindHasNoMetatable) {
  EXPECT_EQ(luaValue("getmetatable(makeUnkindObject())"), "nil");
  EXPECT_EQ(luaValue("type(makeUnkindObject())"), "userdata");
}

TEST_F(ScriptHostTest, CheckBooleanAcceptsOnlyBooleans) {
  EXPECT_EQ(luaValue("probeBoolean(true)"), "1");
  EXPECT_EQ(luaValue("probeBoolean(false)"), "0");
  // A number is refused, although Lua would treat it as true in a condition. The message has the
  // form of Lua's own argument errors.
  const std::optional<std::string> error = runLua("probeBoolean(5)");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("bad argument #1 to 'probeBoolean' (boolean expected, got number)"),
            std::string::npos)
      << *error;
}

TEST_F(ScriptHostTest, NestedRaiseLeavesTheOuterNativeFrameAlone) {
  // The handler runs in the middle of raiseNested, whose argument and literal are still on the Lua
  // stack. If the raise emptied or shifted that stack, kept and own would come back wrong.
  ASSERT_EQ(runLua("window.onUpDown = function() nestedEvents = (nestedEvents or 0) + 1 end\n"
                   "kept, own = raiseNested('argument')"),
            std::nullopt);
  EXPECT_EQ(luaValue("nestedEvents"), "1");
  EXPECT_EQ(luaValue("kept"), "argument");
  EXPECT_EQ(luaValue("own"), "native's own value");
}

namespace {

int threadsOfThisProcess() {
  // A thread snapshot covers the whole system, whatever process id is passed, so the loop has to
  // compare each entry's owner.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  // Thread32First fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

}  // namespace

// Many runs asked for at once all run, each once, on a few threads: each
// waiting thread would hold the address space of its stack.
TEST_F(ScriptHostTest, ManyRunsAskedForAtOnceAllRunOnAFewThreads) {
  HangWatchdog watchdog;
  // The process already has threads of its own, so only the increase is judged.
  const int before = threadsOfThisProcess();
  ASSERT_EQ(runLua("ran, done = {}, 0\n"
                   "for i = 1, 300 do\n"
                   "  executeInBackground(function() ran[i] = (ran[i] or 0) + 1; done = done + 1 end)\n"
                   "end"),
            std::nullopt);
  // Taken straight after the requests, before waiting for them to finish. One thread per request
  // could add up to 300 here, far above the 16 allowed.
  const int during = threadsOfThisProcess();
  EXPECT_TRUE(waitUntil([] { return luaValue("done") == "300"; }));
  // Gives the first index whose run count is not 1, or 0 when there is none. This finds both a
  // lost run (nil) and a repeated one (2), which the total alone could hide when one of each
  // cancels out.
  EXPECT_EQ(luaValue("(function() for i = 1, 300 do if ran[i] ~= 1 then return i end end return 0 end)()"), "0");
  EXPECT_LE(during - before, 16);
}
