// The script lock's hand-over between a background run and the UI thread,
// on a lock of the test's own: this thread plays the UI thread.
#include "script/script_lock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "script_fixture.h"

namespace {

class Log {
 public:
  void note(const std::string& entry) {
    std::lock_guard<std::mutex> lock(guard_);
    entries_.push_back(entry);
  }
  std::vector<std::string> entries() {
    std::lock_guard<std::mutex> lock(guard_);
    return entries_;
  }

 private:
  std::mutex guard_;
  std::vector<std::string> entries_;
};

struct Signal {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Signal() { CloseHandle(event); }
  void set() { SetEvent(event); }
  bool wait() { return WaitForSingleObject(event, 10000) == WAIT_OBJECT_0; }
};

class ScriptLockTest : public ::testing::Test {
 protected:
  void SetUp() override { lock.setUiThread(GetCurrentThreadId()); }
  // Runs work on a thread that holds the lock, while this thread takes it.
  void enterWhileARunHolds(const std::function<void()>& work) {
    Signal held;
    std::thread runner([&] {
      lock.enter();
      held.set();
      work();
      lock.leave();
    });
    ASSERT_TRUE(held.wait());
    lock.enter();
    log.note("ui");
    lock.leave();
    runner.join();
  }
  ScriptLock lock;
  Log log;
  HangWatchdog watchdog;
};

// A run lends the lock while it waits for the UI thread: the UI thread gets
// it, another run that waits does not even while nobody holds it, and the
// lender has it back, at its old depth, first.
TEST_F(ScriptLockTest, ALentLockGoesToTheUiThreadAndBackBeforeAnyOtherRun) {
  Signal held, lent, served;
  std::thread runner([&] {
    lock.enter();
    lock.enter();
    held.set();
    Sleep(50);  // the other run is waiting by now
    const int depth = lock.lend();
    log.note("lent " + std::to_string(depth));
    lent.set();
    served.wait();  // as a message sent to the UI thread waits
    lock.reclaim(depth);
    log.note("reclaimed");
    lock.leave();
    log.note("left once");
    lock.leave();
  });
  ASSERT_TRUE(held.wait());
  std::thread other([&] {
    lock.enter();
    log.note("other");
    lock.leave();
  });
  ASSERT_TRUE(lent.wait());
  Sleep(50);  // time for the other run to take a lock nobody holds, were it allowed to
  EXPECT_EQ(lock.lend(), 0) << "the UI thread lends nothing";
  lock.enter();
  log.note("ui");
  lock.leave();
  served.set();
  runner.join();
  other.join();
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"lent 2", "ui", "reclaimed", "left once", "other"}));
}

// The hook's hand-over: a run that sees the UI thread waiting lends and
// reclaims, and the UI thread's work comes in between.
TEST_F(ScriptLockTest, TheUiThreadGetsInAtTheRunsNextHandOver) {
  enterWhileARunHolds([this] {
    while (!lock.uiWaiting()) Sleep(1);
    lock.reclaim(lock.lend());
    log.note("run goes on");
  });
  EXPECT_FALSE(lock.uiWaiting());
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"ui", "run goes on"}));
}

// A holder that sends the UI thread a message which needs no lock is served
// while the UI thread waits for the lock, or neither could go on.
TEST_F(ScriptLockTest, TheUiThreadServesSentMessagesWhileItWaits) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  enterWhileARunHolds([this, window] {
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"served"));
    log.note("sent");
  });
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"sent", "ui"}));
  wchar_t text[16] = {};
  GetWindowTextW(window, text, 16);
  EXPECT_STREQ(text, L"served");
  DestroyWindow(window);
}

TEST_F(ScriptLockTest, OnlyTheHolderLends) {
  EXPECT_EQ(lock.lend(), 0);
  std::thread stranger([&] { EXPECT_EQ(lock.lend(), 0); });
  stranger.join();
  lock.enter();
  std::thread outsider([&] { EXPECT_EQ(lock.lend(), 0) << "a thread that does not hold it"; });
  outsider.join();
  lock.leave();
}

}  // namespace
