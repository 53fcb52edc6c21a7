// Answers the next modal box of this process from another thread, the way a
// user would: by pressing one of its buttons.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The dialogs an answerer leaves alone, asked as it starts: none, unless the
// tests' support sets it (the editor's script windows are dialogs too).
extern std::vector<HWND> (*dialogsLeftAlone)();

class DialogAnswerer {
 public:
  // Waits for a visible dialog ("#32770") of this process and hands it to
  // act. The dialogs left alone at construction are not answered.
  explicit DialogAnswerer(std::function<void(HWND)> act, DWORD timeoutMs = 5000);
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  // Waits for the answering thread; true when a dialog was met.
  bool finish();
  std::wstring title() const { return title_; }
  // The message text of a message box (its static control).
  std::wstring text() const { return text_; }

 private:
  std::thread thread_;
  std::atomic<bool> seen_{false};
  std::wstring title_, text_;
};

// Presses OK on every message box of this process that shows while body
// runs, nested ones too, first handing each to meet when one is given;
// returns their texts in the order they showed.
std::vector<std::wstring> answerEveryBox(const std::function<void()>& body,
                                         const std::function<void(HWND)>& meet = {});

// An answerer that presses the button with this id (IDYES, IDNO, IDCANCEL, IDOK).
std::function<void(HWND)> pressButton(int id);
// Finds a visible top-level dialog of this process, other than the ignored
// ones; nullptr when none.
HWND findProcessDialog(const std::vector<HWND>& ignored = {});
