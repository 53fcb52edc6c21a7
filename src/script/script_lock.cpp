#include "script/script_lock.h"

namespace {

// A safety net only: every release of the lock wakes the UI thread's wait.
constexpr DWORD UI_WAIT_SLICE_MS = 50;

// Serves the messages other threads send to this one; posted messages stay
// queued in their order.
void serveSentMessages() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

ScriptLock::ScriptLock() : uiWake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

void ScriptLock::setUiThread(DWORD thread) { uiThread_ = thread; }

void ScriptLock::enter() {
  const DWORD self = GetCurrentThreadId();
  std::unique_lock<std::mutex> lock(guard_);
  if (owner_ == self) {
    ++depth_;
    return;
  }
  if (self == uiThread_)
    waitOnUiThread(lock);
  else
    released_.wait(lock, [this] { return owner_ == 0 && lender_ == 0 && uiWaits_ == 0; });
  owner_ = self;
  depth_ = 1;
}

// Free or lent, the lock is the UI thread's to take. While it waits, a
// message another thread sends it may need the lock too and waits nested.
void ScriptLock::waitOnUiThread(std::unique_lock<std::mutex>& lock) {
  if (owner_ == 0) return;
  ++uiWaits_;
  while (owner_ != 0) {
    lock.unlock();
    serveSentMessages();
    takeInKeyboardInput();
    MsgWaitForMultipleObjectsEx(1, &uiWake_, UI_WAIT_SLICE_MS, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    lock.lock();
  }
  --uiWaits_;
}

void ScriptLock::leave() {
  std::lock_guard<std::mutex> lock(guard_);
  if (--depth_ > 0) return;
  owner_ = 0;
  wakeWaiters();
}

int ScriptLock::lend() {
  const DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(guard_);
  if (owner_ != self || self == uiThread_) return 0;
  const int depth = depth_;
  owner_ = 0;
  depth_ = 0;
  lender_ = self;
  wakeWaiters();
  return depth;
}

void ScriptLock::reclaim(int depth) {
  if (depth == 0) return;
  std::unique_lock<std::mutex> lock(guard_);
  released_.wait(lock, [this] { return owner_ == 0 && uiWaits_ == 0; });
  owner_ = GetCurrentThreadId();
  depth_ = depth;
  lender_ = 0;
}

void ScriptLock::wakeWaiters() {
  if (uiWaits_ > 0) SetEvent(uiWake_);
  released_.notify_all();
}

ScriptLock& scriptLock() {
  static ScriptLock* const lock = new ScriptLock;
  return *lock;
}
