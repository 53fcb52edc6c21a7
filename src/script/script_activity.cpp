#include "script/script_activity.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "lauxlib.h"
#include "script/script_hooks.h"
#include "script/script_lock.h"

namespace {

constexpr ULONGLONG KEYBOARD_INPUT_MS = 20;

struct ThreadWork {
  DWORD thread = 0;
  int depth = 0;
  std::atomic<bool> interrupted{false};  // read by the hook without locking
  // A new number for each outermost ScriptActivity, counted from 1, so that a serial remembered
  // from an ended run matches no later one.
  std::uint64_t serial = 0;
  ULONGLONG since = 0;
  bool waitingForUser = false;
};

// The threads with script work; never destroyed, like the lock.
struct Registry {
  std::mutex guard;
  std::condition_variable interrupts;
  std::vector<ThreadWork*> active;
  std::uint64_t lastSerial = 0;
  std::uint64_t interruptions = 0;
  std::vector<std::pair<DWORD, HANDLE>> children;  // the thread that started each
};

Registry& registry() {
  static Registry* const instance = new Registry;
  return *instance;
}

ThreadWork& thisThread() {
  thread_local ThreadWork work;
  return work;
}

std::atomic<int> interruptedWorks{0};

// Called with the registry's guard held.
void interrupt(ThreadWork& work) {
  if (!work.interrupted.exchange(true)) ++interruptedWorks;
  for (const auto& [thread, job] : registry().children)
    // Where no job could be made, the handle is the command's own process.
    if (thread == work.thread) TerminateJobObject(job, 1) || TerminateProcess(job, 1);
  registry().interrupts.notify_all();
}

}  // namespace

void scriptHookPoint(lua_State*) {
  if (scriptLock().onUiThread()) takeInKeyboardInput();
  if (scriptLock().uiWaiting()) {
    ScriptLockLent handOver;  // the UI thread runs, then this goes on
  }
}

ScriptActivity::ScriptActivity() {
  Registry& all = registry();
  std::lock_guard<std::mutex> lock(all.guard);
  ThreadWork& work = thisThread();
  outerWaitingForUser_ = work.waitingForUser;
  outerSince_ = work.since;
  if (work.depth++ == 0) {
    work.thread = GetCurrentThreadId();
    work.serial = ++all.lastSerial;
    all.active.push_back(&work);
  }
  // Script work nested in a wait for the user (an event raised from a
  // script's dialog) holds the thread from now on.
  if (work.depth == 1 || work.waitingForUser) work.since = GetTickCount64();
  work.waitingForUser = false;
}

ScriptActivity::~ScriptActivity() {
  Registry& all = registry();
  std::lock_guard<std::mutex> lock(all.guard);
  ThreadWork& work = thisThread();
  work.waitingForUser = outerWaitingForUser_;
  work.since = outerSince_;
  if (--work.depth > 0) return;
  all.active.erase(std::find(all.active.begin(), all.active.end(), &work));
  if (work.interrupted.exchange(false)) --interruptedWorks;
}

WaitingForUser::WaitingForUser() {
  {
    std::lock_guard<std::mutex> lock(registry().guard);
    outerWaitingForUser_ = std::exchange(thisThread().waitingForUser, true);
  }
  lentDepth_ = scriptLock().lend();
}

WaitingForUser::~WaitingForUser() {
  // Must come before the guard is taken: reclaim can wait for the UI thread, which needs the guard
  // itself to begin or end nested script work.
  scriptLock().reclaim(lentDepth_);
  std::lock_guard<std::mutex> lock(registry().guard);
  ThreadWork& work = thisThread();
  work.waitingForUser = outerWaitingForUser_;
  work.since = GetTickCount64();  // the script holds the thread again from now
}

std::atomic<ULONGLONG> keyboardInputTakenIn{0};

void takeInKeyboardInput() {
  const ULONGLONG now = GetTickCount64();
  if (now - keyboardInputTakenIn.load(std::memory_order_relaxed) < KEYBOARD_INPUT_MS) return;
  keyboardInputTakenIn.store(now, std::memory_order_relaxed);
  GetQueueStatus(QS_KEY);
}

ULONGLONG lastKeyboardInputTakenIn() { return keyboardInputTakenIn.load(std::memory_order_relaxed); }

void installScriptHook(lua_State* L) { installChainedHook(L); }

int raiseInterruption(lua_State* L) {
  hookEveryInstruction(L);
  lua_pushstring(L, SCRIPT_INTERRUPTED);
  return lua_error(L);
}

void interruptScripts() {
  std::lock_guard<std::mutex> lock(registry().guard);
  // Counted even when no thread is active, so that a run still waiting to start can tell.
  ++registry().interruptions;
  for (ThreadWork* work : registry().active) interrupt(*work);
}

std::uint64_t interruptionCount() {
  std::lock_guard<std::mutex> lock(registry().guard);
  return registry().interruptions;
}

// The serial is compared under the guard, so a run that ended meanwhile cannot pass its
// interruption on to the next.
void interruptUiScript(std::uint64_t serial) {
  std::lock_guard<std::mutex> lock(registry().guard);
  for (ThreadWork* work : registry().active)
    if (work->thread == scriptLock().uiThread() && work->serial == serial) interrupt(*work);
}

bool scriptInterrupted() { return thisThread().interrupted.load(std::memory_order_relaxed); }

bool anyScriptInterrupted() { return interruptedWorks.load(std::memory_order_relaxed) > 0; }

void addScriptChild(HANDLE job) {
  std::lock_guard<std::mutex> lock(registry().guard);
  registry().children.emplace_back(GetCurrentThreadId(), job);
}

void removeScriptChild(HANDLE job) {
  std::lock_guard<std::mutex> lock(registry().guard);
  std::erase_if(registry().children, [job](const auto& child) { return child.second == job; });
}

bool waitUnlessInterrupted(DWORD milliseconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  // The UI thread lets the keys in as it waits, or the watcher never sees Ctrl+Break.
  const bool letKeysIn = scriptLock().onUiThread();
  std::unique_lock<std::mutex> lock(registry().guard);
  while (!scriptInterrupted()) {
    const Clock::time_point now = Clock::now();
    if (now >= end) return false;
    const Clock::time_point until =
        letKeysIn ? std::min(end, now + std::chrono::milliseconds(KEYBOARD_INPUT_MS)) : end;
    registry().interrupts.wait_until(lock, until, [] { return scriptInterrupted(); });
    if (letKeysIn) {
      lock.unlock();
      takeInKeyboardInput();
      lock.lock();
    }
  }
  return true;
}

std::optional<UiScriptHold> uiScriptHold() {
  std::lock_guard<std::mutex> lock(registry().guard);
  for (const ThreadWork* work : registry().active)
    if (work->thread == scriptLock().uiThread() && !work->waitingForUser)
      return UiScriptHold{work->serial, work->since};
  return std::nullopt;
}
