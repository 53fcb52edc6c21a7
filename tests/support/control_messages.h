// Watches the text-changing messages a control receives, through a subclass
// laid over whatever procedure it has, for as long as the object lives.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct TextReplacement {
  DWORD start = 0;  // the selection the replacement met
  DWORD end = 0;
  std::wstring text;
  const wchar_t* units = nullptr;  // where the control read it from
};

class ControlMessages {
 public:
  explicit ControlMessages(HWND control);
  ~ControlMessages();
  ControlMessages(const ControlMessages&) = delete;
  ControlMessages& operator=(const ControlMessages&) = delete;

  // Every EM_REPLACESEL, in order.
  const std::vector<TextReplacement>& replacements() const { return replacements_; }
  // WM_SETTEXT messages: each one gives the control a whole text.
  int wholeTexts() const { return wholeTexts_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND control_;
  WNDPROC previous_;
  std::vector<TextReplacement> replacements_;
  int wholeTexts_ = 0;
};
