// Times one editing operation in another program's window: the milliseconds
// its window procedure takes to answer the message that asks for it (best of
// several runs), for Welo and for the peer editor on the same control class.
// Used by large_documents.sh; each run is set up by messages left untimed.
//
//   operation_probe TITLE type            a character at the end (WM_CHAR)
//   operation_probe TITLE type-once       the same, once: after opening, the
//                                         edit that takes the whole text into
//                                         Welo's undo history; the modified
//                                         flag is cleared after it, so that a
//                                         reload later asks nothing
//   operation_probe TITLE first-type      the same right after a reload of the
//                                         unchanged file (which empties Welo's
//                                         undo history), best of several
//   operation_probe TITLE control-undo    the control's own undo of a typed character
//   operation_probe TITLE undo | redo     Welo's Undo / Redo of a typed character
//   operation_probe TITLE command ID      Welo's command ID (script menu items)
//   operation_probe TITLE replace-all PATTERN REPLACEMENT
//   operation_probe TITLE dialog-replace-all PATTERN REPLACEMENT [regex]
//                                         Replace all confirmed in the dialog:
//                                         the first run, then the best later one
//   operation_probe TITLE tab-lines N     Tab on a selection of the last N lines
//   operation_probe TITLE reload FILE LINE   Reload after FILE changed in LINE
//   operation_probe TITLE type-undo-once      one character at the end, then
//                                         undone once (Welo's Undo, or the
//                                         control's own in another program)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>

#include "app/editor_state.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"

namespace {

constexpr int RUNS = 7;

struct Target {
  HWND window = nullptr;
  HWND edit = nullptr;
};

LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 600000, &result);
  return static_cast<LRESULT>(result);
}

double milliseconds(const std::function<void()>& work) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  work();
  QueryPerformanceCounter(&end);
  return 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// The best of RUNS: prepare, then the timed work. A pause first lets the
// program finish repainting, which a message sent meanwhile would wait for.
double best(const std::function<void()>& prepare, const std::function<void()>& work) {
  double fastest = 1e30;
  for (int run = 0; run < RUNS; ++run) {
    prepare();
    Sleep(250);
    const double ms = milliseconds(work);
    if (ms < fastest) fastest = ms;
  }
  return fastest;
}

void nothing() {}

int textLength(HWND edit) { return static_cast<int>(send(edit, WM_GETTEXTLENGTH)); }

void typeAtEnd(const Target& target) {
  const int end = textLength(target.edit);
  send(target.edit, EM_SETSEL, end, end);
  send(target.edit, WM_CHAR, 'x');
}

void command(const Target& target, int id) { send(target.window, WM_COMMAND, id); }

// Sets the search and replacement texts through the Search and replace dialog.
bool setReplaceTexts(const Target& target, const wchar_t* pattern, const wchar_t* replacement) {
  PostMessageW(target.window, WM_COMMAND, CMD_REPLACE, 0);
  HWND dialog = nullptr;
  for (int i = 0; i < 600 && !dialog; ++i, Sleep(50)) dialog = FindWindowW(nullptr, L"Search and replace");
  if (!dialog) return false;
  SetDlgItemTextW(dialog, IDC_SEARCH_TEXT, pattern);
  SetDlgItemTextW(dialog, IDC_REPLACE_TEXT, replacement);
  send(dialog, WM_COMMAND, IDOK);
  return true;
}

// Opens the Search and replace dialog and fills it in; the dialog or none.
HWND openReplaceDialog(const Target& target, const wchar_t* pattern, const wchar_t* replacement,
                       bool regex) {
  PostMessageW(target.window, WM_COMMAND, CMD_REPLACE, 0);
  HWND dialog = nullptr;
  for (int i = 0; i < 600 && !dialog; ++i, Sleep(50)) dialog = FindWindowW(nullptr, L"Search and replace");
  if (!dialog) return nullptr;
  SetDlgItemTextW(dialog, IDC_SEARCH_TEXT, pattern);
  SetDlgItemTextW(dialog, IDC_REPLACE_TEXT, replacement);
  CheckDlgButton(dialog, IDC_USE_REGEX, regex ? BST_CHECKED : BST_UNCHECKED);
  return dialog;
}

// The dialog's Replace all answered (it closes once the replace-all is
// done), the first time and then the best of the later times, each from the
// same text: Undo is sent between runs, untimed.
bool dialogReplaceAll(const Target& target, const wchar_t* pattern, const wchar_t* replacement,
                      bool regex, double& first, double& later) {
  later = 1e30;
  for (int run = 0; run < RUNS; ++run) {
    if (run > 0) command(target, CMD_UNDO);
    send(target.edit, EM_SETSEL, 0, 0);
    HWND dialog = openReplaceDialog(target, pattern, replacement, regex);
    if (!dialog) return false;
    Sleep(250);
    const double ms = milliseconds([&] { send(dialog, WM_COMMAND, IDOK); });
    if (run == 0)
      first = ms;
    else
      later = std::min(later, ms);
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(20);
  }
  command(target, CMD_UNDO);
  return true;
}

// The start of the n-th line from the end.
int lastLinesStart(const Target& target, int lines) {
  const int count = static_cast<int>(send(target.edit, EM_GETLINECOUNT));
  return static_cast<int>(send(target.edit, EM_LINEINDEX, count - lines));
}

// Changes one character of a line of the file, back and forth.
void changeLine(const wchar_t* path, int line) {
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const DWORD size = GetFileSize(file, nullptr);
  std::string bytes(size, '\0');
  DWORD done = 0;
  ReadFile(file, bytes.data(), size, &done, nullptr);
  size_t at = 0;
  for (int n = 0; n < line && at != std::string::npos; ++n) at = bytes.find('\n', at) + 1;
  if (at < bytes.size()) bytes[at] = bytes[at] == 'y' ? 'x' : 'y';
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  WriteFile(file, bytes.data(), size, &done, nullptr);
  CloseHandle(file);
}

double measure(const Target& target, int argc, wchar_t** argv) {
  const std::wstring operation = argv[2];
  if (operation == L"type-undo-once") {
    wchar_t className[64] = {};
    GetClassNameW(target.window, className, 64);
    const bool welo = std::wstring(className) == L"WeloWnd10";
    return milliseconds([&] {
      typeAtEnd(target);
      if (welo)
        command(target, CMD_UNDO);
      else
        send(target.edit, EM_UNDO);
    });
  }
  if (operation == L"dialog-replace-all" && argc > 4) {
    double first = 0, later = 0;
    const bool regex = argc > 5 && std::wstring(argv[5]) == L"regex";
    if (!dialogReplaceAll(target, argv[3], argv[4], regex, first, later)) return -1;
    std::printf("%.1f ", first);  // the first, before the best later one
    return later;
  }
  if (operation == L"type") return best(nothing, [&] { typeAtEnd(target); });
  if (operation == L"type-once") {
    const double ms = milliseconds([&] { typeAtEnd(target); });
    send(target.edit, EM_SETMODIFY, FALSE);
    return ms;
  }
  if (operation == L"first-type") {
    auto reload = [&] {
      send(target.edit, EM_SETMODIFY, FALSE);  // so that the reload asks nothing
      command(target, CMD_RELOAD);
    };
    return best(reload, [&] { typeAtEnd(target); });
  }
  if (operation == L"control-undo")
    return best([&] { typeAtEnd(target); }, [&] { send(target.edit, EM_UNDO); });
  if (operation == L"undo")
    return best([&] { typeAtEnd(target); }, [&] { command(target, CMD_UNDO); });
  if (operation == L"redo")
    return best([&] { typeAtEnd(target); command(target, CMD_UNDO); }, [&] { command(target, CMD_REDO); });
  if (operation == L"command" && argc > 3) {
    const int id = _wtoi(argv[3]);
    return best(nothing, [&] { command(target, id); });
  }
  if (operation == L"replace-all" && argc > 4) {
    if (!setReplaceTexts(target, argv[3], argv[4])) return -1;
    auto prepare = [&] {
      command(target, CMD_UNDO);
      send(target.edit, EM_SETSEL, 0, 0);
    };
    return best(prepare, [&] { send(target.window, WM_USER, UM_REPLACE_ALL); });
  }
  if (operation == L"tab-lines" && argc > 3) {
    const int lines = _wtoi(argv[3]);
    bool indented = false;
    auto prepare = [&] {
      if (indented) command(target, CMD_UNDO);  // each run starts from the same text
      indented = true;
      send(target.edit, EM_SETSEL, lastLinesStart(target, lines), textLength(target.edit));
    };
    return best(prepare, [&] { send(target.window, WM_USER, UM_EDIT_KEY, VK_TAB); });
  }
  if (operation == L"reload" && argc > 4) {
    const int line = _wtoi(argv[4]);
    return best([&] { changeLine(argv[3], line); }, [&] { command(target, CMD_RELOAD); });
  }
  return -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  Target target;
  target.window = FindWindowW(nullptr, argv[1]);
  target.edit = target.window ? FindWindowExW(target.window, nullptr, L"Edit", nullptr) : nullptr;
  if (!target.edit) {
    std::printf("no window or edit control\n");
    return 1;
  }
  const double ms = measure(target, argc, argv);
  if (ms < 0) {
    std::printf("unknown operation or no dialog\n");
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}
