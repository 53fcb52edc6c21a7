/*
 * Meets modal dialogs from a second thread, since the thread that opened one is held in its modal
 * loop. Both answerers poll findProcessDialog: DialogAnswerer acts on the first dialog within its
 * timeout, answerEveryBox presses OK on one after another until its body returns. What the threads
 * write into plain strings and vectors is meant to be read after the join, which finish() does for
 * DialogAnswerer.
 */
#include "support/dialog_answerer.h"

#include <algorithm>
#include <thread>
#include <vector>

std::vector<HWND> (*dialogsLeftAlone)() = [] { return std::vector<HWND>(); };

namespace {

std::wstring textOf(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

struct DialogSearch {
  const std::vector<HWND>* ignored;
  HWND found = nullptr;
};

BOOL CALLBACK collectDialog(HWND window, LPARAM context) {
  DialogSearch& search = *reinterpret_cast<DialogSearch*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
      wcscmp(className, L"#32770") == 0 &&
      std::find(search.ignored->begin(), search.ignored->end(), window) == search.ignored->end()) {
    // Returning FALSE ends EnumWindows, so the first match is the one kept.
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// A message box's text is its one static control with the id 0xFFFF.
std::wstring messageText(HWND box) {
  HWND label = GetDlgItem(box, 0xFFFF);
  return label ? textOf(label) : std::wstring();
}

}  // namespace

HWND findProcessDialog(const std::vector<HWND>& ignored) {
  DialogSearch search{&ignored};
  EnumWindows(collectDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The dialogs to ignore are collected in the capture, on the constructing thread, so a dialog
// opened after that counts as new. If the time runs out first, act is not called and seen_ stays
// false.
DialogAnswerer::DialogAnswerer(std::function<void(HWND)> act, DWORD timeoutMs)
    : thread_([this, act, timeoutMs, leftAlone = dialogsLeftAlone()] {
        const ULONGLONG start = GetTickCount64();
        while (GetTickCount64() - start < timeoutMs) {
          if (HWND box = findProcessDialog(leftAlone)) {
            Sleep(50);  // let it finish initialising
            title_ = textOf(box);
            text_ = messageText(box);
            seen_ = true;
            act(box);
            return;
          }
          Sleep(10);
        }
      }) {}

DialogAnswerer::~DialogAnswerer() { finish(); }

bool DialogAnswerer::finish() {
  // A joined thread is no longer joinable, so the destructor can call this again after a test did.
  if (thread_.joinable()) thread_.join();
  return seen_;
}

std::vector<std::wstring> answerEveryBox(const std::function<void()>& body,
                                         const std::function<void(HWND)>& meet) {
  std::vector<std::wstring> texts;
  std::atomic<bool> done{false};
  std::thread answerer([&] {
    std::vector<HWND> answered = dialogsLeftAlone();
    while (!done) {
      if (HWND box = findProcessDialog(answered)) {
        Sleep(50);  // let it finish initialising
        texts.push_back(messageText(box));
        if (meet) meet(box);
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        // Keeps a box that is still closing from being found and recorded twice.
        answered.push_back(box);
      }
      Sleep(10);
    }
  });
  body();
  done = true;
  answerer.join();
  return texts;
}

// A click that comes while the box is still being activated is lost: the
// activation takes the mouse capture the button's press holds.
void waitUntilActive(HWND box) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(box, nullptr);
  // Gives up after 100 waits of 10 ms, about a second, and the press then goes ahead anyway.
  for (int i = 0; i < 100; ++i) {
    if (GetGUIThreadInfo(thread, &info) && info.hwndActive == box) return;
    Sleep(10);
  }
}

std::function<void(HWND)> pressButton(int id) {
  return [id](HWND box) {
    waitUntilActive(box);
    HWND button = GetDlgItem(box, id);
    // A dialog without such a button still gets the command its press would have sent.
    if (button)
      SendMessageW(button, BM_CLICK, 0, 0);
    else
      PostMessageW(box, WM_COMMAND, id, 0);
  };
}
