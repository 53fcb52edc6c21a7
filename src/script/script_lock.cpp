#include "script/script_lock.h"

#include "script/script_host.h"

namespace {

// Serves the messages other threads send to this one while it waits; posted
// messages stay queued in their order.
void serveSentMessages() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

bool waitOnUiThread() {
  if (InSendMessage()) return false;
  scriptHost.uiWaiting = true;
  while (!TryEnterCriticalSection(&scriptHost.scriptLock)) {
    // The timeout only guards against a missed wake-up; the event and the
    // sent-message wake normally end the wait.
    DWORD woken = MsgWaitForMultipleObjectsEx(1, &scriptHost.lockReleased, 200, QS_SENDMESSAGE, 0);
    if (woken == WAIT_OBJECT_0 + 1) serveSentMessages();
  }
  scriptHost.uiWaiting = false;
  return true;
}

}  // namespace

bool enterScriptLock() {
  if (!scriptHost.lockReady) return false;
  if (TryEnterCriticalSection(&scriptHost.scriptLock)) return true;
  if (GetCurrentThreadId() == scriptHost.uiThread) return waitOnUiThread();
  EnterCriticalSection(&scriptHost.scriptLock);
  return true;
}

void leaveScriptLock() {
  LeaveCriticalSection(&scriptHost.scriptLock);
  if (scriptHost.uiWaiting) SetEvent(scriptHost.lockReleased);
}
