#include "app/recovery_offer.h"

#include <windows.h>
#include <shellapi.h>

#include "app/command_line.h"
#include "app/editor_state.h"
#include "document/program_folder.h"
#include "document/recovery_copies.h"
#include "document/shown_name.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"

namespace {

// Copies named one by one in the question; the rest are counted.
constexpr size_t LISTED_COPIES = 8;

std::wstring localTime(UnixSeconds unixSeconds) {
  const std::uint64_t units = static_cast<std::uint64_t>(unixSeconds) * 10000000ull + 116444736000000000ull;
  FILETIME utc{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)}, local;
  SYSTEMTIME time;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time)) return {};
  wchar_t date[64] = {}, clock[64] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 64);
  GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, 64);
  return std::wstring(date) + L" " + clock;
}

std::wstring listLine(const RecoveryCopy& copy) {
  const wchar_t* path = copy.details.path ? copy.details.path->c_str() : nullptr;
  return recoveryListLine(shownName(path), localTime(copy.details.time),
                          characterCount(std::to_wstring(copy.text.size()), copy.text.size() == 1));
}

// The question takes the height of its text, and the buttons follow.
void fitToText(HWND dialog) {
  HWND label = GetDlgItem(dialog, IDC_RECOVER_TEXT);
  RECT shown;
  GetWindowRect(label, &shown);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shown), 2);
  std::wstring text(GetWindowTextLengthW(label) + 1, L'\0');
  text.resize(GetWindowTextW(label, text.data(), static_cast<int>(text.size())));
  RECT needed = shown;
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  const int grow = (needed.bottom - needed.top) - (shown.bottom - shown.top);
  if (grow == 0) return;
  SetWindowPos(label, nullptr, 0, 0, shown.right - shown.left, needed.bottom - needed.top,
               SWP_NOMOVE | SWP_NOZORDER);
  for (int id : {IDOK, IDC_RECOVER_DISCARD, IDCANCEL}) {
    HWND button = GetDlgItem(dialog, id);
    RECT place;
    GetWindowRect(button, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(button, nullptr, place.left, place.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  RECT frame;
  GetWindowRect(dialog, &frame);
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
               SWP_NOMOVE | SWP_NOZORDER);
}

INT_PTR CALLBACK recoveryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(dialog, IDC_RECOVER_TEXT, reinterpret_cast<const wchar_t*>(lParam));
      fitToText(dialog);
      return TRUE;  // the focus goes to the default button, Restore
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDC_RECOVER_DISCARD:
        case IDCANCEL:
          EndDialog(dialog, LOWORD(wParam));
          return TRUE;
      }
      break;
  }
  return FALSE;
}

std::wstring fileNameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

void restoreHere(const FoundCopy& found) {
  if (!restoreRecoveryCopy(found)) return;
  const wchar_t* path = found.copy.details.path ? found.copy.details.path->c_str() : nullptr;
  const std::wstring message = changedSinceCopy(shownName(path));
  MessageBoxW(editor.mainWindow, message.c_str(), CAPTION_WARNING, MB_ICONWARNING);
}

void restoreInNewInstance(const FoundCopy& found) {
  const std::wstring arguments = std::wstring(L"/") + RESTORE_SWITCH + L":" + fileNameOf(found.file);
  ShellExecuteW(editor.mainWindow, L"open", programFile().c_str(), arguments.c_str(), nullptr, SW_SHOW);
}

// The copy to restore in this window: the command-line file's, else the first
// unless a command-line file is to open here.
std::optional<size_t> copyForThisWindow(const std::vector<FoundCopy>& copies,
                                        const std::optional<std::wstring>& commandLineFile) {
  if (!commandLineFile) return 0;
  for (size_t i = 0; i < copies.size(); ++i)
    if (copies[i].copy.details.path == commandLineFile) return i;
  return std::nullopt;
}

}  // namespace

std::wstring recoveryQuestionText(const std::vector<FoundCopy>& copies) {
  std::wstring list;
  for (size_t i = 0; i < copies.size() && i < LISTED_COPIES; ++i) list += listLine(copies[i].copy) + L"\r\n";
  if (copies.size() > LISTED_COPIES) list += moreRecoveryCopies(copies.size() - LISTED_COPIES) + L"\r\n";
  return recoveryQuestion(copies.size(), list);
}

RecoveryAnswer askAboutCopies(const std::vector<FoundCopy>& copies, int showCommand) {
  ShowWindow(editor.mainWindow, showCommand);
  const std::wstring text = recoveryQuestionText(copies);
  const INT_PTR answer = DialogBoxParamW(editor.instance, L"RECOVER", editor.mainWindow, recoveryDialogProc,
                                         reinterpret_cast<LPARAM>(text.c_str()));
  if (answer == IDOK) return RecoveryAnswer::restore;
  if (answer == IDC_RECOVER_DISCARD) return RecoveryAnswer::discard;
  return RecoveryAnswer::keep;
}

bool offerRecoveryCopies(const std::optional<std::wstring>& commandLineFile, int showCommand) {
  const std::vector<FoundCopy> copies = orphanedCopies();
  if (copies.empty()) return false;
  switch (askAboutCopies(copies, showCommand)) {
    case RecoveryAnswer::keep: return false;
    case RecoveryAnswer::discard:
      discardCopies(copies);
      return false;
    case RecoveryAnswer::restore: break;
  }
  const std::optional<size_t> here = copyForThisWindow(copies, commandLineFile);
  for (size_t i = 0; i < copies.size(); ++i)
    if (i != here) restoreInNewInstance(copies[i]);
  if (!here) return false;
  restoreHere(copies[*here]);
  return true;
}

bool restoreNamedCopy(const std::wstring& name) {
  const std::optional<FoundCopy> found = orphanedCopy(name);
  if (!found) return false;
  restoreHere(*found);
  return true;
}
