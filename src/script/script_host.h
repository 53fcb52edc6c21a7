// The editor's one Lua state (every use of it under scriptLock, script_lock.h)
// and the eight document event slots.
#pragma once
#include <windows.h>

#include <string>

#include "lua.h"
#include "script/handler_calls.h"
#include "script/script_error_report.h"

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

// The events' names as scripts know them, in the order above.
constexpr const char* SCRIPT_EVENT_NAMES[EVENT_COUNT] = {
    "onAfterNew", "onAfterOpen", "onAfterSave", "onBeforeClose", "onBeforeOpen", "onBeforeSave", "onUpDown", "onEnter"};

struct ScriptHost {
  lua_State* state = nullptr;
  // Each slot is anchored in the registry under its own address.
  HandlerRef events[EVENT_COUNT];
  // The text being opened or saved, borrowed for the length of an
  // onBeforeOpen or onBeforeSave call; null at any other time.
  const wchar_t* contextText = nullptr;
};

extern ScriptHost scriptHost;

// What the layer above the host gives it at start: the globals and object
// kinds scripts see, and the window that shows error reports.
struct ScriptBindings {
  // Registers every global and object kind, after the standard libraries.
  // Runs once, with scriptLock held, in a protected frame of its own.
  void (*registerAll)(lua_State* L);
  ScriptErrorWindow showError;
};

// Installs the error window and the editor event raisers, creates the state,
// opens the standard libraries, has the bindings registered and runs
// "startup.lua" from the executable's folder. Called once by start-up, on the
// UI thread, after the windows and settings exist.
void startScriptHost(const ScriptBindings& bindings);
// The start-up script's path: the executable's folder + "startup.lua".
std::wstring startupScriptPath();
// Runs a script file under the lock; its errors are reported.
bool runStartupScript(const wchar_t* path);
