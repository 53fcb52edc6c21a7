// An edit control's own text buffer, read in place (no copy of the document)
// for as long as the object lives; nothing may edit the control meanwhile.
// A control that does not hand out its buffer is read into a copy instead.
#pragma once
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "editing/edit_control.h"

class LockedDocumentText {
 public:
  explicit LockedDocumentText(HWND edit)
      : LockedDocumentText(reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0)),
                           static_cast<size_t>(GetWindowTextLengthW(edit))) {
    if (units_) return;
    copy_ = controlText(edit);
    units_ = copy_.c_str();
    length_ = copy_.size();
  }
  // A buffer handed out before, whose text is known to be length units long
  // (never taken to run past the buffer).
  LockedDocumentText(HLOCAL handle, size_t length)
      : length_(length), handle_(handle), units_(handle ? static_cast<const wchar_t*>(LocalLock(handle)) : nullptr) {
    const size_t capacity = units_ ? LocalSize(handle_) / sizeof(wchar_t) : 0;
    length_ = std::min(length_, capacity > 0 ? capacity - 1 : 0);
  }
  ~LockedDocumentText() {
    if (units_ && units_ != copy_.c_str()) LocalUnlock(handle_);
  }
  LockedDocumentText(const LockedDocumentText&) = delete;
  LockedDocumentText& operator=(const LockedDocumentText&) = delete;

  // The control's length is its own count, so the text is not measured again.
  std::wstring_view text() const { return std::wstring_view(units_ ? units_ : L"", length_); }
  // The buffer read in place; null for a copy.
  HLOCAL handle() const { return units_ && units_ != copy_.c_str() ? handle_ : nullptr; }

 private:
  size_t length_;
  HLOCAL handle_;
  const wchar_t* units_;
  std::wstring copy_;
};
