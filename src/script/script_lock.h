// Entering and leaving scriptLock, the recursive lock around every use of the Lua state.
#pragma once

// Enters scriptLock. On the UI thread the wait keeps serving messages that
// other threads send to it, so a background script that holds the lock and
// needs the UI thread (a window to create, a control to change) can finish.
// Returns false, without the lock, only on the UI thread while it serves a
// message sent by another thread and the lock stays held elsewhere for a
// second: that sender may be the holder, waiting for this very message, so
// waiting longer could never end.
bool enterScriptLock();
void leaveScriptLock();

// Holds scriptLock for a scope when enterScriptLock succeeded.
class ScriptLockHold {
 public:
  ScriptLockHold() : held_(enterScriptLock()) {}
  ~ScriptLockHold() {
    if (held_) leaveScriptLock();
  }
  ScriptLockHold(const ScriptLockHold&) = delete;
  ScriptLockHold& operator=(const ScriptLockHold&) = delete;
  bool held() const { return held_; }

 private:
  bool held_;
};
