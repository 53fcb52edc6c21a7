// scriptLock, the one recursive lock around every use of the Lua state.
//
// A background run holds it for its whole length, so background runs go one
// after the other. The UI thread comes first: a background run lends it the
// lock whenever the run waits (for the UI thread, for the user, for time) and
// at its hook points whenever the UI thread wants it, and takes it back once
// the UI thread has let go. So the UI thread waits milliseconds, never for a
// whole run, and never for a thread that waits for it.
#pragma once
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "script/script_activity.h"

class ScriptLock {
 public:
  ScriptLock();
  ScriptLock(const ScriptLock&) = delete;
  ScriptLock& operator=(const ScriptLock&) = delete;

  // The thread that owns the windows; it takes the lock before any other
  // thread that waits, and serves the messages others send it while it waits.
  void setUiThread(DWORD thread);
  bool onUiThread() const { return GetCurrentThreadId() == uiThread_; }
  DWORD uiThread() const { return uiThread_; }

  void enter();
  void leave();
  // On a background thread that holds the lock: gives it up to the UI thread
  // alone and returns the depth to take back; 0 (nothing lent) on the UI
  // thread or a thread that does not hold it.
  int lend();
  // Takes back what lend gave up, once the UI thread has none of it.
  void reclaim(int depth);
  // The UI thread waits for the lock: read by the hook without locking.
  bool uiWaiting() const { return uiWaits_.load(std::memory_order_relaxed) > 0; }

 private:
  void waitOnUiThread(std::unique_lock<std::mutex>& lock);
  void wakeWaiters();

  std::mutex guard_;
  std::condition_variable released_;  // background threads wait here
  HANDLE uiWake_;                     // and the UI thread here, serving sent messages
  std::atomic<DWORD> uiThread_{0};
  DWORD owner_ = 0;
  int depth_ = 0;
  DWORD lender_ = 0;  // a background thread that lent the lock and gets it back first
  std::atomic<int> uiWaits_{0};
};

// The program's lock; it lives until the process ends, so threads still
// running scripts at exit never meet a destroyed one.
ScriptLock& scriptLock();

// Holds scriptLock for a scope, as script work of this thread (which the user
// can interrupt).
class ScriptLockHold {
 public:
  ScriptLockHold() { scriptLock().enter(); }
  ~ScriptLockHold() { scriptLock().leave(); }
  ScriptLockHold(const ScriptLockHold&) = delete;
  ScriptLockHold& operator=(const ScriptLockHold&) = delete;

 private:
  ScriptActivity activity_;  // begins before the wait for the lock, ends after leaving it
};

// Lends scriptLock to the UI thread for a scope in which a background thread
// waits; does nothing on the UI thread.
class ScriptLockLent {
 public:
  ScriptLockLent() : depth_(scriptLock().lend()) {}
  ~ScriptLockLent() { scriptLock().reclaim(depth_); }
  ScriptLockLent(const ScriptLockLent&) = delete;
  ScriptLockLent& operator=(const ScriptLockLent&) = delete;

 private:
  int depth_;
};
