// An edit control's own text buffer, read in place (no copy of the document)
// for as long as the object lives; nothing may edit the control meanwhile.
// A control that does not hand out its buffer is read into a copy instead.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

class LockedDocumentText {
 public:
  explicit LockedDocumentText(HWND edit)
      : length_(static_cast<size_t>(GetWindowTextLengthW(edit))),
        handle_(reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0))),
        units_(handle_ ? static_cast<const wchar_t*>(LocalLock(handle_)) : nullptr) {
    if (units_) return;
    copy_.resize(length_ + 1);
    copy_.resize(GetWindowTextW(edit, copy_.data(), static_cast<int>(copy_.size())));
    units_ = copy_.c_str();
    length_ = copy_.size();
  }
  ~LockedDocumentText() {
    if (units_ != copy_.c_str()) LocalUnlock(handle_);
  }
  LockedDocumentText(const LockedDocumentText&) = delete;
  LockedDocumentText& operator=(const LockedDocumentText&) = delete;

  // The control's length is its own count, so the text is not measured again.
  std::wstring_view text() const { return std::wstring_view(units_, length_); }

 private:
  size_t length_;
  HLOCAL handle_;
  const wchar_t* units_;
  std::wstring copy_;
};
