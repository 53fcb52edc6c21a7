#include "script/run_on_ui_thread.h"

#include "editing/edit_control.h"
#include "editing/key_in_progress.h"
#include "script/script_lock.h"

namespace {

// The user's keys and clicks come before another thread's requests: a request
// that finds them waiting, or leaves them waiting, lets the UI thread handle
// them first, up to this long. Posted messages count: the characters of keys
// already pressed and the editor's own Enter, Home and Tab come that way.
constexpr DWORD INPUT_FIRST_MS = 100;
constexpr UINT USER_INPUT = QS_KEY | QS_MOUSEBUTTON | QS_POSTMESSAGE;

HANDLE inputHandled = CreateEventW(nullptr, TRUE, TRUE, nullptr);

// A timer message comes only once every input and paint message is handled.
void CALLBACK onInputHandled(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  SetEvent(inputHandled);
}

// The requester waits until the UI thread's loop has nothing else to do, or
// up to INPUT_FIRST_MS.
void holdBack() {
  ResetEvent(inputHandled);
  SetTimer(nullptr, 0, USER_TIMER_MINIMUM, onInputHandled);
}

bool holdBackForInput() {
  if (HIWORD(GetQueueStatus(USER_INPUT)) == 0) return false;
  holdBack();
  return true;
}

struct Request {
  const UiCall* call;
  bool inputFirst;  // false once the request has waited long enough
  bool ran = false;
};

void runUnlessInputWaits(void* context) {
  Request& request = *static_cast<Request*>(context);
  // A key half applied (waiting for the lock, say) is finished first, however long.
  if (keyInProgress()) {
    holdBack();
    return;
  }
  if (request.inputFirst && holdBackForInput()) return;
  request.call->procedure(request.call->context);
  request.ran = true;
  holdBackForInput();
}

}  // namespace

void runOnUiThread(const UiCall& call) {
  // There at once: a script reading every line sends no message for each.
  if (scriptLock().onUiThread()) {
    call.procedure(call.context);
    return;
  }
  ScriptLockLent lent;
  const ULONGLONG start = GetTickCount64();
  Request request{&call, true};
  while (!request.ran) {
    WaitForSingleObject(inputHandled, INPUT_FIRST_MS);
    request.inputFirst = GetTickCount64() - start < INPUT_FIRST_MS;
    const UiCall gated{runUnlessInputWaits, &request};
    SentUiCall sent(gated);
    SendMessageW(editorWindow(), WM_USER, UM_CALL, reinterpret_cast<LPARAM>(&gated));
  }
}
