// The editor's one Lua state, the lock that serialises every use of it, and
// the eight document event slots.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "lua.h"
#include "script/handler_calls.h"

enum ScriptEvent {
  EVENT_AFTER_NEW,
  EVENT_AFTER_OPEN,
  EVENT_AFTER_SAVE,
  EVENT_BEFORE_CLOSE,
  EVENT_BEFORE_OPEN,
  EVENT_BEFORE_SAVE,
  EVENT_UP_DOWN,
  EVENT_ENTER,
  EVENT_COUNT
};

// The property names of the events on the window object, by ScriptEvent.
extern const char* const SCRIPT_EVENT_NAMES[EVENT_COUNT];

struct ScriptHost {
  lua_State* state = nullptr;
  CRITICAL_SECTION scriptLock;  // recursive; see script_lock.h for entering it
  bool lockReady = false;
  DWORD uiThread = 0;             // the thread that started the host and owns the windows
  HANDLE lockReleased = nullptr;  // set whenever the lock is left, so the UI thread can wait on it
  std::atomic<bool> uiWaiting{false};  // the UI thread waits for the lock
  // Each slot is anchored in the registry under its own address.
  HandlerRef events[EVENT_COUNT];
  // The text being opened or saved, borrowed for the length of an
  // onBeforeOpen or onBeforeSave call; null at any other time.
  const wchar_t* contextText = nullptr;
  // The control whose whole text contextText is (the document while it is
  // saved), or null; and whether the handler was handed it with characters
  // it could not see (unseen_characters.h).
  HWND contextOwner = nullptr;
  bool contextUnseen = false;
  // How deeply the lock's holder holds it; a script run ends at 0.
  int lockDepth = 0;
};

extern ScriptHost scriptHost;

// Creates the state, registers every global and object kind, and runs
// "startup.lua" from the executable's folder. Called once by start-up, on the
// UI thread, after the windows and settings exist.
void startScriptHost();
// The start-up script's path: the executable's folder + "startup.lua".
std::wstring startupScriptPath();
// Runs a script file under the lock; its errors are reported.
bool runStartupScript(const wchar_t* path);
