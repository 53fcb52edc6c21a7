#include "script/script_lock.h"

#include "script/script_host.h"
#include "script/unseen_characters.h"

namespace {

// How long the UI thread waits for the lock while it serves a message sent by
// another thread. That sender may be the holder itself, waiting for this very
// message; then the wait can never end and only giving up frees both. Other
// senders (another instance handing over a file) usually see the lock freed
// well within it.
constexpr DWORD SENT_MESSAGE_WAIT_MS = 1000;

// Serves the messages other threads send to this one while it waits; posted
// messages stay queued in their order.
void serveSentMessages() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

bool waitOnUiThread() {
  const bool inSentMessage = InSendMessage();
  const DWORD start = GetTickCount();
  bool entered = false;
  const bool outerWait = scriptHost.uiWaiting.exchange(true);  // a wait may serve a nested one
  while (!(entered = TryEnterCriticalSection(&scriptHost.scriptLock))) {
    if (inSentMessage && GetTickCount() - start >= SENT_MESSAGE_WAIT_MS) break;
    // The timeout only guards against a missed wake-up; the event and the
    // sent-message wake normally end the wait.
    DWORD woken = MsgWaitForMultipleObjectsEx(1, &scriptHost.lockReleased, 100, QS_SENDMESSAGE, 0);
    if (woken == WAIT_OBJECT_0 + 1) serveSentMessages();
  }
  scriptHost.uiWaiting = outerWait;
  return entered;
}

bool takeLock() {
  if (TryEnterCriticalSection(&scriptHost.scriptLock)) return true;
  if (GetCurrentThreadId() == scriptHost.uiThread) return waitOnUiThread();
  EnterCriticalSection(&scriptHost.scriptLock);
  return true;
}

}  // namespace

bool enterScriptLock() {
  if (!scriptHost.lockReady || !takeLock()) return false;
  ++scriptHost.lockDepth;
  return true;
}

void leaveScriptLock() {
  // The outermost hold ends a script run.
  if (--scriptHost.lockDepth == 0) forgetUnseenCharacters();
  LeaveCriticalSection(&scriptHost.scriptLock);
  if (scriptHost.uiWaiting) SetEvent(scriptHost.lockReleased);
}
