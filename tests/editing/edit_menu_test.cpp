#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "editing/edit_control.h"
#include "support/control_fixture.h"

namespace {

// A shown popup menu of this process (hidden menu windows may linger).
HWND shownMenu() {
  for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
       menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(menu, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(menu)) return menu;
  }
  return nullptr;
}

// Waits for this process's popup menu, notes where it opened and closes it
// with Escape, as a user would.
class MenuWatcher {
 public:
  MenuWatcher()
      : thread_([this] {
          for (int i = 0; i < 500 && !seen_; ++i) {
            if (HWND menu = shownMenu()) {
              GetWindowRect(menu, &rect_);
              seen_ = true;
              PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            }
            Sleep(10);
          }
        }) {}
  ~MenuWatcher() {
    if (thread_.joinable()) thread_.join();
  }
  POINT topLeft() {
    thread_.join();
    return {rect_.left, rect_.top};
  }
  bool seen() const { return seen_; }

 private:
  RECT rect_{};
  std::atomic<bool> seen_{false};
  std::thread thread_;
};

POINT caretOnScreen() {
  POINT caret;
  GetCaretPos(&caret);
  ClientToScreen(editControl, &caret);
  return caret;
}

// The menu key and Shift+F10 send -1 for the position: the menu belongs at
// the caret then, not wherever the mouse pointer was left.
TEST(EditMenu, FromTheKeyboardItOpensAtTheCaret) {
  ensureDocumentWindow();
  setEditText(L"first line\r\nsecond line", 16, 16);
  SetFocus(editControl);
  RECT window;
  GetWindowRect(editorWindow(), &window);
  SetCursorPos(window.right - 5, window.bottom - 5);
  const POINT caret = caretOnScreen();
  pumpMessages();  // nothing left from earlier tests may end the menu at once

  MenuWatcher watcher;
  SendMessageW(editControl, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editControl), -1);
  const POINT menu = watcher.topLeft();
  ASSERT_TRUE(watcher.seen());
  EXPECT_LE(std::abs(menu.x - caret.x), 2) << menu.x << " " << caret.x;
  EXPECT_LE(std::abs(menu.y - caret.y), 2) << menu.y << " " << caret.y;
}

TEST(EditMenu, FromTheMouseItOpensAtThePointer) {
  ensureDocumentWindow();
  setEditText(L"text", 0, 0);
  RECT edit;
  GetWindowRect(editControl, &edit);
  const POINT pointer = {edit.left + 120, edit.top + 60};
  SetCursorPos(pointer.x, pointer.y);
  pumpMessages();

  MenuWatcher watcher;
  SendMessageW(editControl, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editControl),
               MAKELPARAM(pointer.x, pointer.y));
  const POINT menu = watcher.topLeft();
  ASSERT_TRUE(watcher.seen());
  EXPECT_LE(std::abs(menu.x - pointer.x), 2);
  EXPECT_LE(std::abs(menu.y - pointer.y), 2);
}

}  // namespace
