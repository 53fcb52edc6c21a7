#include "script/script_watcher.h"

#include <optional>

#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "script/script_activity.h"

WatcherEvents watcherEvents;

namespace {

// Keys are polled: RegisterHotKey gets nothing through while the UI thread
// reads no messages, but the keyboard state does (under Wine once the held
// thread has let the keys in, see takeInKeyboardInput).
constexpr UINT POLL_MS = 30;
constexpr UINT_PTR QUESTION_TIMER = 1;
constexpr UINT QUESTION_CHECK_MS = 200;

// Keys typed into another program are not for us. With no window in front
// (Wine without a window manager may leave it so) they are.
bool ourWindowInFront() {
  HWND front = GetForegroundWindow();
  if (!front) return true;
  DWORD process = 0;
  GetWindowThreadProcessId(front, &process);
  return process == GetCurrentProcessId();
}

// Keys as the poll sees them. A key counts as pressed when it goes down, or
// when the system says it was pressed since the last poll: under Wine a key
// may read down long after it was let go (Break always does). Keys typed
// while a script holds the UI thread may come in a burst between two polls,
// so a modifier counts as held for a key when it was down at the poll before.
struct KeyPoll {
  int key;
  bool down = false;
  bool wasDown = false;
  bool pressed = false;
  void poll() {
    const SHORT state = GetAsyncKeyState(key);
    wasDown = down;
    down = state < 0;
    pressed = (state & 1) || (down && !wasDown);
  }
  bool heldLately() const { return pressed || down || wasDown; }
};

KeyPoll breakKey{VK_CANCEL}, deleteKey{VK_DELETE}, controlKey{VK_CONTROL}, shiftKey{VK_SHIFT};

void watchKeys() {
  // Modifiers first: Wine answers a key it last saw up from a copy of the
  // keyboard state up to 50 ms old, and reading a key that is down renews
  // the copy. Read after the held modifiers, Delete is as fresh as they are;
  // read before them, its press could show a poll late, when the modifiers
  // seem long let go.
  for (KeyPoll* key : {&controlKey, &shiftKey, &deleteKey, &breakKey}) key->poll();
  if (!ourWindowInFront()) return;
  // Ctrl+Break arrives as VK_CANCEL.
  if (breakKey.pressed) interruptScripts();
  if (deleteKey.pressed && controlKey.heldLately() && shiftKey.heldLately()) {
    if (uiScriptHold()) interruptScripts();
    watcherEvents.emergencyExit();
  }
}

// The hold being asked about, and when to ask.
struct Question {
  std::optional<UiScriptHold> hold;
  ULONGLONG askAfterMs = FIRST_QUESTION_MS;
  bool showing = false;
};

Question question;

bool sameHold(const std::optional<UiScriptHold>& a, const std::optional<UiScriptHold>& b) {
  return a && b && a->serial == b->serial && a->since == b->since;
}

ULONGLONG heldMs(const UiScriptHold& hold) { return GetTickCount64() - hold.since; }

// When to ask about the hold: the first time already after NOT_ANSWERING_MS
// while the UI thread takes in no keys.
ULONGLONG askAfterMs() {
  const bool answering = GetTickCount64() - lastKeyboardInputTakenIn() < NOT_ANSWERING_MS;
  if (!answering && question.askAfterMs == FIRST_QUESTION_MS) return NOT_ANSWERING_MS;
  return question.askAfterMs;
}

// The keys as the question itself reads them: while it has the focus, a
// press is this thread's own message, however briefly the key is down.
LRESULT CALLBACK questionKeys(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && message->message == WM_KEYDOWN) {
    if (message->wParam == VK_CANCEL) {
      interruptScripts();
      return TRUE;
    }
    if (message->wParam == VK_DELETE && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) < 0) {
      watcherEvents.emergencyExit();
      return TRUE;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Modal on this thread and owned by no window: an owner on the busy UI
// thread would have to answer before the question could even appear.
bool askToStop() {
  HHOOK keys = SetWindowsHookExW(WH_MSGFILTER, questionKeys, nullptr, GetCurrentThreadId());
  const bool stop =
      DialogBoxParamW(GetModuleHandleW(nullptr), L"RUNNING", nullptr, stillRunningDialogProc, 0) == IDOK;
  if (keys) UnhookWindowsHookEx(keys);
  return stop;
}

void askIfStillRunning() {
  if (question.showing) return;  // the question's own loop runs this timer too
  const std::optional<UiScriptHold> hold = uiScriptHold();
  if (!sameHold(hold, question.hold)) question = Question{hold};
  if (!hold || heldMs(*hold) < askAfterMs()) return;
  question.showing = true;
  const bool stop = askToStop();
  question.showing = false;
  if (stop) interruptUiScript(hold->serial);
  // Asked again only when the hold has lasted twice as long: after Stop,
  // only a script that did not stop is asked about.
  question.askAfterMs = 2 * heldMs(*hold);
}

void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
  watchKeys();
  askIfStillRunning();
}

DWORD WINAPI watch(void*) {
  SetTimer(nullptr, 0, POLL_MS, onTimer);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

// The text changes once a second; a screen reader is told of no other change.
void showHeldTime(HWND dialog) {
  if (!question.hold) return;
  const std::wstring text = stillRunningText(heldMs(*question.hold));
  wchar_t shown[128] = {};
  GetDlgItemTextW(dialog, IDC_RUNNING_TEXT, shown, 128);
  if (text != shown) SetDlgItemTextW(dialog, IDC_RUNNING_TEXT, text.c_str());
}

}  // namespace

std::wstring stillRunningText(ULONGLONG heldMs) {
  return stillRunningQuestion(heldMs / 1000);
}

void startScriptWatcher() {
  static bool started = false;
  if (started) return;
  started = true;
  if (HANDLE thread = CreateThread(nullptr, 0, watch, nullptr, 0, nullptr)) CloseHandle(thread);
}

// Stop is IDOK and the default button, Wait is IDCANCEL (Escape). The
// question goes away by itself once the script has let the UI thread go.
INT_PTR CALLBACK stillRunningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      showHeldTime(dialog);
      SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      SetForegroundWindow(dialog);
      SetTimer(dialog, QUESTION_TIMER, QUESTION_CHECK_MS, nullptr);
      return TRUE;
    case WM_TIMER:
      if (sameHold(uiScriptHold(), question.hold))
        showHeldTime(dialog);
      else
        EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
  }
  return FALSE;
}
