/*
 * Ties the test cases to the running editor and its Lua state. A global gtest environment starts
 * the editor under a standard output capture and keeps that text for later tests. The first
 * ScriptTest::SetUp then installs C functions as Lua globals, through which snippets signal the
 * test, hold the lock, look inside objects or raise events. Captures point descriptor 1 at a
 * temporary file, while the hang watchdog waits on a thread of its own and ends the process when
 * time runs out.
 */
#include "script_fixture.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "app/editor_state.h"
#include "document/open_document.h"
#include "script/sent_ui_calls.h"
#include "editing/edit_control.h"
#include "lauxlib.h"
#include "script/editor_events.h"
#include "script/handler_calls.h"
#include "script_objects/object_helpers.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script/run_on_ui_thread.h"
#include "support/editor_fixture.h"

namespace {

std::string temporaryFolder() {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  return folder;
}

std::string startupText;

class StartupEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StdoutCapture capture;
    ensureEditorStarted();
    // Read while the capture still lives, because its destructor deletes the file that holds the
    // text.
    startupText = capture.text();
  }
};

// Registered during static initialization, so it is in place before the tests run. gtest owns the
// object and deletes it.
[[maybe_unused]] ::testing::Environment* const startupEnvironment =
    ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

// An auto-reset event: a signal set before the wait is kept, and one successful wait uses it up,
// so the next wait needs a new signalStart().
HANDLE startSignal = CreateEventW(nullptr, FALSE, FALSE, nullptr);

// Test natives, available to the snippets.
int signalStart(lua_State* L) {
  SetEvent(startSignal);
  return 0;
}

int threadId(lua_State* L) {
  lua_pushnumber(L, GetCurrentThreadId());
  return 1;
}

int holdFor(lua_State* L) {
  Sleep(static_cast<DWORD>(luaL_checkinteger(L, 1)));
  return 0;
}

// Asks the UI thread for work n times, both ways a script object would:
// a UI call and a message to the edit control.
int pokeUi(lua_State* L) {
  const int times = static_cast<int>(luaL_checkinteger(L, 1));
  // Never reset, so the returned count covers all calls in this process. Tests can rely only on a
  // lower bound.
  static volatile LONG served = 0;
  for (int i = 0; i < times; ++i) {
    UiCall call{[](void*) { InterlockedIncrement(&served); }, nullptr};
    runOnUiThread(call);
    SendMessageW(editControl, WM_GETTEXTLENGTH, 0, 0);
  }
  lua_pushnumber(L, served);
  return 1;
}

// A native whose allocation fails.
int runOutOfMemory(lua_State* L) { throw std::bad_alloc(); }

int probeBoolean(lua_State* L) {
  lua_pushinteger(L, checkBoolean(L, 1));
  return 1;
}

int makeTestObject(lua_State* L) {
  registerClass(L, "testkind");
  lua_pop(L, 1);
  const int payload = 7;
  newObject(L, &payload, sizeof payload, "testkind");
  return 1;
}

// newObject with a kind that has no metatable.
int makeUnkindObject(lua_State* L) {
  newObject(L, nullptr, 4, "no such kind");
  return 1;
}

int rawType(lua_State* L) {
  lua_pushstring(L, luaL_typename(L, 1));
  return 1;
}

// The menu record a menu object holds: isSubmenu, its parent menu (nil for
// none) and its own menu handle.
int menuRecord(lua_State* L) {
  luaL_checktype(L, 1, LUA_TUSERDATA);
  struct Record {
    int isSubmenu;
    HMENU parentMenu;
    UINT_PTR idOrSubmenu;
  };
  // The record repeats the layout at the start of the menu object's userdata and must change with
  // it. The type check accepts any userdata.
  const Record* record = static_cast<const Record*>(lua_touserdata(L, 1));
  lua_pushinteger(L, record->isSubmenu);
  if (record->parentMenu)
    lua_pushlightuserdata(L, record->parentMenu);
  else
    lua_pushnil(L);
  // The third result is a boolean, not the handle: true when the stored value equals the main
  // window's menu bar.
  lua_pushboolean(L, reinterpret_cast<HMENU>(record->idOrSubmenu) == GetMenu(editor.mainWindow));
  return 3;
}

int objectHandle(lua_State* L) {
  luaL_checktype(L, 1, LUA_TUSERDATA);
  // Reads the first bytes of the userdata as a window handle, so it fits only objects that begin
  // with one.
  lua_pushlightuserdata(L, *static_cast<HWND*>(lua_touserdata(L, 1)));
  return 1;
}

int handleOf(lua_State* L) {
  const std::string which = luaL_checkstring(L, 1);
  // Any name other than "main" and "status" gives the edit control, a misspelt one included.
  lua_pushlightuserdata(L, which == "main"     ? editor.mainWindow
                           : which == "status" ? editor.statusLine
                                               : editControl);
  return 1;
}

// Raises an event from inside a native function that still needs its own
// stack values afterwards, as a modal dialog of a script would.
int raiseNested(lua_State* L) {
  // Fixes the argument at index 1 and the literal at index 2, however many arguments came in. The
  // absolute indexes below would show a raise that disturbed this frame.
  lua_settop(L, 1);
  lua_pushliteral(L, "native's own value");
  raiseUpDown(0);
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  return 2;
}

// Opens a file as the recent-files items and other instances' requests do,
// without a question; the file name is ASCII.
int openFileNow(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  lua_pushboolean(L, openDocument(std::wstring(name.begin(), name.end()).c_str(), 0));
  return 1;
}

void registerTestNatives() {
  ScriptLockHold hold;
  lua_State* L = scriptHost.state;
  const luaL_Reg natives[] = {
      {"threadId", threadId},
      {"holdFor", holdFor},
      {"pokeUi", pokeUi},
      {"probeBoolean", probeBoolean},
      {"runOutOfMemory", runOutOfMemory},
      {"makeTestObject", makeTestObject},
      {"objectHandle", objectHandle},
      {"handleOf", handleOf},
      {"raiseNested", raiseNested},
      {"signalStart", signalStart},
      {"makeUnkindObject", makeUnkindObject},
      {"rawType", rawType},
      {"menuRecord", menuRecord},
      {"openFileNow", openFileNow},
  };
  for (const luaL_Reg& native : natives) {
    lua_pushcfunction(L, native.func);
    lua_setfield(L, LUA_GLOBALSINDEX, native.name);
  }
}

}  // namespace

HangWatchdog::HangWatchdog(DWORD timeoutMs)
    : finished_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), timeoutMs_(timeoutMs) {
  // Started in the body, after the event and the timeout are set, since the new thread reads both.
  thread_ = CreateThread(nullptr, 0, watch, this, 0, nullptr);
}

DWORD WINAPI HangWatchdog::watch(void* self) {
  const HangWatchdog* watchdog = static_cast<const HangWatchdog*>(self);
  if (WaitForSingleObject(watchdog->finished_, watchdog->timeoutMs_) == WAIT_TIMEOUT) {
    std::printf("hang: the test did not finish within %lu ms\r\n", watchdog->timeoutMs_);
    // ExitProcess skips the C runtime's normal exit, so the message is flushed by hand.
    std::fflush(stdout);
    ExitProcess(3);
  }
  return 0;
}

HangWatchdog::~HangWatchdog() {
  SetEvent(finished_);
  // The thread reads this object's members, so it must have ended before the handles are closed
  // and the object goes away.
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(finished_);
}

StdoutCapture::StdoutCapture() {
  char file[MAX_PATH] = {};
  GetTempFileNameA(temporaryFolder().c_str(), "out", 0, file);
  path_ = file;
  // Sends text buffered before the capture to the old target; otherwise it would end up in the
  // file.
  std::fflush(stdout);
  saved_ = _dup(1);
  // GetTempFileNameA has already created the file, so no create flag is needed. Binary mode keeps
  // "\n" and "\r\n" apart, as the tests compare them.
  const int target = _open(path_.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
  _dup2(target, 1);
  _close(target);
}

StdoutCapture::~StdoutCapture() {
  // Flushed while descriptor 1 still leads to the file. Restoring the descriptor then closes the
  // file, which lets it be deleted.
  std::fflush(stdout);
  _dup2(saved_, 1);
  _close(saved_);
  DeleteFileA(path_.c_str());
}

std::string StdoutCapture::text() const {
  std::fflush(stdout);
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string outputOf(const std::function<void()>& action) {
  StdoutCapture capture;
  action();
  return capture.text();
}

const std::string& startupOutput() { return startupText; }

std::wstring writeScriptFile(const std::wstring& name, const std::string& text) {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  const std::wstring path = folder + name;
  std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
  return path;
}

std::string ansiOf(const std::wstring& text) {
  std::string bytes(text.size() * 2 + 1, '\0');
  bytes.resize(WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr));
  return bytes;
}

bool waitForStartSignal(DWORD timeoutMs) {
  return WaitForSingleObject(startSignal, timeoutMs) == WAIT_OBJECT_0;
}

int countOf(const std::string& text, const std::string& needle) {
  int count = 0;
  // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++count;
  return count;
}

void ScriptTest::SetUp() {
  ensureEditorStarted();
  static bool registered = false;
  if (!registered) {
    registerTestNatives();
    registered = true;
  }
  resetDocument();
  // Error windows of earlier tests would take this test's errors at their end.
  closeScriptWindows();
}

void ScriptTest::TearDown() {
  ASSERT_EQ(runLua("for _, name in ipairs{'onAfterNew', 'onAfterOpen', 'onAfterSave', "
                   "'onBeforeClose', 'onBeforeOpen', 'onBeforeSave', 'onUpDown', 'onEnter'} do "
                   "window[name] = nil end"),
            std::nullopt);
  // Pumped after the handlers are cleared, so an event raised by a leftover message no longer
  // reaches this test's functions.
  pumpMessages();
}
