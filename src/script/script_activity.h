// Script work in progress, thread by thread: what the user can interrupt
// (Ctrl+Break, the emergency exit, the still-running question) and how long
// the UI thread has been held by a script.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>

#include "lua.h"
#include "resources/messages.h"

// Instructions between two calls of the hook that every script runs under.
constexpr int SCRIPT_HOOK_INTERVAL = 1000;

// A thread's script work for a scope: from before it waits for the lock
// until it has left it. Scopes nest; the outermost one registers the thread.
class ScriptActivity {
 public:
  ScriptActivity();
  ~ScriptActivity();
  ScriptActivity(const ScriptActivity&) = delete;
  ScriptActivity& operator=(const ScriptActivity&) = delete;

 private:
  bool outerWaitingForUser_ = false;
  ULONGLONG outerSince_ = 0;
};

// Around a dialog that waits for the user's answer: a background thread lends
// the lock meanwhile; the UI thread keeps serving the user, so the time does
// not count as the script holding it.
class WaitingForUser {
 public:
  WaitingForUser();
  ~WaitingForUser();
  WaitingForUser(const WaitingForUser&) = delete;
  WaitingForUser& operator=(const WaitingForUser&) = delete;

 private:
  bool outerWaitingForUser_ = false;
  int lentDepth_ = 0;
};

// On the UI thread while a script holds it, at most every 20 ms: lets the
// keys typed meanwhile into the system's keyboard state, so that the watcher
// sees them. (Wine takes a window's input in only on the window's thread;
// Windows needs no help.) No message is removed or dispatched.
void takeInKeyboardInput();
// When the UI thread last did so (GetTickCount64): long ago while it is
// inside one native call, when under Wine no thread sees the keys at all.
ULONGLONG lastKeyboardInputTakenIn();
// Installs the hook on a state; threads and coroutines made from it inherit
// it, and no script removes it (script_hooks.h). The hook raises the
// interruption and lets the UI thread have the lock.
void installScriptHook(lua_State* L);
// What the hook does every SCRIPT_HOOK_INTERVAL instructions while no
// interruption is due: the keys typed meanwhile, and the lock lent to a
// waiting UI thread.
void scriptHookPoint(lua_State* L);
// Raises SCRIPT_INTERRUPTED in L; from then on the hook raises it again at
// every instruction, so that a pcall of the script's own cannot go on.
int raiseInterruption(lua_State* L);

// A child process a script started (io.popen, os.execute), by the job that
// holds it and its own children: ended when this thread's script work is
// interrupted, so that a script waiting for it can be stopped.
void addScriptChild(HANDLE job);
void removeScriptChild(HANDLE job);

// Interrupts the script work of every thread, running or waiting for the lock.
void interruptScripts();
// How many times interruptScripts has been called: a background run asked for
// before the last call does not start.
std::uint64_t interruptionCount();
// Interrupts the UI thread's script work, if it is still the one numbered serial.
void interruptUiScript(std::uint64_t serial);
// Whether this thread's script work was interrupted.
bool scriptInterrupted();
// Whether any thread's script work is interrupted now: one relaxed read,
// for checks made very often.
bool anyScriptInterrupted();
// Waits up to milliseconds; true at once when this thread's work is interrupted.
bool waitUnlessInterrupted(DWORD milliseconds);

// The UI thread held by script work (running it or waiting for the lock, not
// waiting for the user): which work, and since when.
struct UiScriptHold {
  std::uint64_t serial;
  ULONGLONG since;  // GetTickCount64
};
std::optional<UiScriptHold> uiScriptHold();
