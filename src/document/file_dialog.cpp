#include "document/file_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <cwchar>

#include "document/unreachable_windows.h"
#include "editing/edit_control.h"

namespace {

constexpr int NAME_UNITS = 512;
// A name this long leaves no room within MAX_PATH for the folder it would be
// in, so no file could have it; Wine's dialog even fails on it when OK is
// pressed. Such a name is not offered.
constexpr size_t LONGEST_INITIAL_NAME = 249;

}  // namespace

std::optional<std::wstring> chooseFileName(const wchar_t* initialName, const wchar_t* title,
                                           bool forOpening) {
  wchar_t name[NAME_UNITS] = {};
  if (initialName && std::wcslen(initialName) <= LONGEST_INITIAL_NAME) lstrcpynW(name, initialName, NAME_UNITS);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  dialog.hwndOwner = editorWindow();
  dialog.lpstrFilter = L"All files\0*.*\0";
  dialog.nFilterIndex = 0;
  dialog.lpstrFile = name;
  dialog.nMaxFile = NAME_UNITS - 1;
  dialog.lpstrTitle = title;
  // No read-only box: the editor has no read-only mode to honour it with.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY |
                 (forOpening ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : OFN_OVERWRITEPROMPT);
  const UnreachableCommandsDropped unreachable;
  const BOOL chosen = forOpening ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  return std::wstring(name);
}
