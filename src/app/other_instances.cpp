#include "app/other_instances.h"
#include "resources/messages.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <optional>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "document/file_access.h"
#include "document/file_dialog.h"
#include "document/open_document.h"
#include "document/program_folder.h"
#include "document/save_document.h"
#include "editing/edit_control.h"
#include "resources/private_messages.h"

namespace {

// How long another instance has to answer: one that is busy (a long start-up
// script, a hung thread) must not hold this one up.
constexpr UINT INSTANCE_ANSWER_MS = 1000;

// Whether the window answers the request with a non-zero result in time; one
// that does not answer has nothing to say. While this waits it answers the
// others' questions, so instances starting together do not wait on each other.
bool answersYes(HWND window, const COPYDATASTRUCT& request) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(editor.mainWindow),
                             reinterpret_cast<LPARAM>(&request), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             INSTANCE_ANSWER_MS, &result) != 0 &&
         result != 0;
}

// The first editor window but skipped that answers that it has the path open.
HWND instanceThatHas(const wchar_t* path, HWND skipped) {
  COPYDATASTRUCT request = {};
  request.dwData = CD_IS_OPEN;
  request.cbData = static_cast<DWORD>((std::wcslen(path) + 1) * sizeof(wchar_t));
  request.lpData = const_cast<wchar_t*>(path);
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, MAIN_WINDOW_CLASS, nullptr))) {
    if (window != skipped && answersYes(window, request)) return window;
  }
  return nullptr;
}

// Requests waiting for their save question; more are refused.
constexpr size_t MAX_WAITING_OPEN_REQUESTS = 32;
constexpr wchar_t LONG_PATH_PREFIX[] = L"\\\\?\\";

// While a save question is open, the next request looks again this often.
constexpr UINT_PTR OPEN_REQUEST_TIMER = 1179;
constexpr UINT OPEN_REQUEST_RETRY_MS = 250;

void CALLBACK retryOpenRequest(HWND window, UINT, UINT_PTR timer, DWORD) {
  KillTimer(window, timer);
  openRequestedDocument();
}

bool isSeparator(wchar_t unit) { return unit == L'\\' || unit == L'/'; }

// The window belongs to another process: only the foreground call brings it
// to the user, who asked for this file.
void bringToFront(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

}  // namespace

void leaveToInstanceThatHas(const wchar_t* path) {
  if (HWND window = instanceThatHas(path, nullptr)) {
    bringToFront(window);
    ExitProcess(0);
  }
}

bool handToOtherInstanceThatHas(const wchar_t* path) {
  HWND window = instanceThatHas(path, editor.mainWindow);
  if (window) bringToFront(window);
  return window != nullptr;
}

void startNewInstance(const wchar_t* path) {
  // Full, since the new process need not start in this one's current folder.
  const std::optional<std::wstring> full = fullPath(path);
  if (!full) {
    MessageBoxW(editor.mainWindow, OPEN_FAILED, CAPTION_ERROR, MB_ICONERROR);
    return;
  }
  ShellExecuteW(editor.mainWindow, L"open", programFile().c_str(), full->c_str(), nullptr, SW_SHOW);
}

void showNewInstanceDialog() {
  std::optional<std::wstring> name = chooseFileName(nullptr, L"Open", true);
  if (name) startNewInstance(name->c_str());
  SetFocus(editControl);
}

bool isRequestablePath(const std::wstring& path) {
  const bool drive = path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && isSeparator(path[2]);
  const bool network = path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]);
  if (!drive && !network) return false;
  // The long-path prefix \\?\ is the one place a question mark may stand.
  const size_t from = path.starts_with(LONG_PATH_PREFIX) ? std::size(LONG_PATH_PREFIX) - 1 : 0;
  return std::none_of(path.begin() + from, path.end(),
                      [](wchar_t unit) { return unit < 32 || std::wcschr(L"<>\"|?*", unit); });
}

bool acceptOpenRequest(const std::wstring& path) {
  if (!isRequestablePath(path)) return false;
  if (!askingToSaveChanges() && editor.openRequests.empty() && !isModified(editControl)) {
    openDocument(path.c_str(), OPEN_QUIET);
    return true;
  }
  const auto& waiting = editor.openRequests;
  if (std::find(waiting.begin(), waiting.end(), path) != waiting.end()) return true;
  if (waiting.size() >= MAX_WAITING_OPEN_REQUESTS) return false;
  // The message only says that a request waits: any process can post it,
  // so the request itself stays here.
  editor.openRequests.push_back(path);
  if (!PostMessageW(editor.mainWindow, WM_USER, UM_OPEN_REQUEST, 0)) editor.openRequests.pop_back();
  return true;
}

void openRequestedDocument() {
  if (editor.openRequests.empty()) return;
  // One question at a time: a question's own message loop brings the next
  // request's message, which waits until the question is answered.
  if (askingToSaveChanges()) {
    SetTimer(editor.mainWindow, OPEN_REQUEST_TIMER, OPEN_REQUEST_RETRY_MS, retryOpenRequest);
    return;
  }
  const std::wstring path = std::move(editor.openRequests.front());
  editor.openRequests.pop_front();
  // A file that cannot be opened is not worth a question.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    openAfterSaveQuestion(path.c_str(), OPEN_QUIET);
  if (!editor.openRequests.empty()) PostMessageW(editor.mainWindow, WM_USER, UM_OPEN_REQUEST, 0);
}
