#include "editing/clipboard.h"

#include <windows.h>

#include <cwchar>
#include <memory>

#include "editing/edit_control.h"

namespace {

struct GlobalFreer {
  void operator()(void* block) const { GlobalFree(block); }
};
using GlobalBlock = std::unique_ptr<void, GlobalFreer>;

// Closes the clipboard on every way out; ok tells whether it was opened.
struct OpenClipboardScope {
  bool ok = OpenClipboard(editorWindow()) != FALSE;
  ~OpenClipboardScope() {
    if (ok) CloseClipboard();
  }
  bool close() {
    ok = false;
    return CloseClipboard() != FALSE;
  }
};

}  // namespace

bool copyTextToClipboard(const wchar_t* text, int count) {
  if (!text) text = L"";
  // Never read past the text's terminator, whatever the count says.
  size_t units = count < 1 ? std::wcslen(text) : wcsnlen(text, static_cast<size_t>(count));
  GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(wchar_t)));
  if (!block) return false;
  wchar_t* copy = static_cast<wchar_t*>(GlobalLock(block.get()));
  if (!copy) return false;
  wmemcpy(copy, text, units);
  copy[units] = L'\0';
  GlobalUnlock(block.get());

  OpenClipboardScope clipboard;
  if (!clipboard.ok) return false;
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  block.release();  // the clipboard owns it now
  return clipboard.close();
}

bool useClipboardText(const std::function<void(std::wstring_view)>& use) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return false;
  OpenClipboardScope clipboard;
  if (!clipboard.ok) return false;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return false;
  const wchar_t* units = static_cast<const wchar_t*>(GlobalLock(data));
  if (!units) return false;
  // Bounded by the block's size, in case its text lacks a terminator.
  use(std::wstring_view(units, wcsnlen(units, GlobalSize(data) / sizeof(wchar_t))));
  GlobalUnlock(data);
  return true;
}

std::optional<std::wstring> readClipboardText(int* outLength) {
  std::optional<std::wstring> text;
  if (!useClipboardText([&text](std::wstring_view units) { text.emplace(units); })) return std::nullopt;
  if (outLength) *outLength = static_cast<int>(text->size());
  return text;
}
