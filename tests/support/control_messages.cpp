/*
 * Lays a window procedure of its own over the control's, notes replacements and whole-text
 * messages as they pass, and hands each message on unchanged. The static procedure finds its
 * object through a window property, so the property is set before the procedure goes in and
 * removed after it is taken out.
 */
#include "support/control_messages.h"

namespace {
constexpr wchar_t WATCHER[] = L"ControlMessagesWatcher";
}

ControlMessages::ControlMessages(HWND control) : control_(control) {
  SetPropW(control, WATCHER, this);
  previous_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlMessages::procedure)));
}

ControlMessages::~ControlMessages() {
  SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  RemovePropW(control_, WATCHER);
}

LRESULT CALLBACK ControlMessages::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<ControlMessages*>(GetPropW(window, WATCHER));
  if (message == EM_REPLACESEL) {
    TextReplacement replacement;
    // Asked before the replacement is passed on, because carrying it out moves the selection.
    CallWindowProcW(self->previous_, window, EM_GETSEL, reinterpret_cast<WPARAM>(&replacement.start),
                    reinterpret_cast<LPARAM>(&replacement.end));
    replacement.text = reinterpret_cast<const wchar_t*>(lParam);
    replacement.units = reinterpret_cast<const wchar_t*>(lParam);
    self->replacements_.push_back(replacement);
  }
  if (message == WM_SETTEXT) ++self->wholeTexts_;
  return CallWindowProcW(self->previous_, window, message, wParam, lParam);
}
