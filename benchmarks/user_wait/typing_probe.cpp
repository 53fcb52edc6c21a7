// Types one character at the end of the text of another program's window and
// prints the milliseconds until its edit control holds it and, when a status
// control's class is given, until that control shows a new text (best of
// several presses). Used by start_to_window.sh for Welo and for the peer.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void pressKey(WORD key, bool control) {
  INPUT inputs[4] = {};
  int count = 0;
  auto add = [&](WORD vk, DWORD flags) {
    inputs[count].type = INPUT_KEYBOARD;
    inputs[count].ki.wVk = vk;
    inputs[count].ki.dwFlags = flags;
    ++count;
  };
  if (control) add(VK_CONTROL, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (control) add(VK_CONTROL, KEYEVENTF_KEYUP);
  SendInput(count, inputs, sizeof(INPUT));
}

LRESULT textLength(HWND edit) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length);
  return static_cast<LRESULT>(length);
}

// The window's text as the system keeps it: read without a message, so a
// control that answers only one read per key press is not disturbed.
std::wstring shownText(HWND window) {
  wchar_t text[256] = {};
  if (window) GetWindowTextW(window, text, 256);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  HWND window = FindWindowW(nullptr, argv[1]);
  HWND edit = window ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
  HWND status = argc > 2 && window ? FindWindowExW(window, nullptr, argv[2], nullptr) : nullptr;
  if (!edit || (argc > 2 && !status)) {
    std::printf("no window, edit control or status control\n");
    return 1;
  }
  SetForegroundWindow(window);
  Sleep(300);
  pressKey(VK_END, true);
  Sleep(300);
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const LRESULT before = textLength(edit);
    const std::wstring statusBefore = shownText(status);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    pressKey('A', false);
    while (textLength(edit) == before) Sleep(0);
    while (status && shownText(status) == statusBefore) Sleep(0);
    QueryPerformanceCounter(&now);
    const double ms = 1000.0 * (now.QuadPart - start.QuadPart) / frequency.QuadPart;
    if (ms < best) best = ms;
    Sleep(200);
  }
  std::printf("%.1f\n", best);
  return 0;
}
