// The edit control's own text buffer, read in place (no copy of the document)
// for as long as the object lives; nothing may edit the control meanwhile.
#pragma once
#include <windows.h>

#include <string_view>

class LockedDocumentText {
 public:
  explicit LockedDocumentText(HWND edit)
      : handle_(reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0))),
        units_(handle_ ? static_cast<const wchar_t*>(LocalLock(handle_)) : nullptr) {}
  ~LockedDocumentText() {
    if (units_) LocalUnlock(handle_);
  }
  LockedDocumentText(const LockedDocumentText&) = delete;
  LockedDocumentText& operator=(const LockedDocumentText&) = delete;

  std::wstring_view text() const { return units_ ? std::wstring_view(units_) : std::wstring_view(); }

 private:
  HLOCAL handle_;
  const wchar_t* units_;
};
