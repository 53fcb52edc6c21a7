#include "app/other_instances.h"
#include "resources/messages.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <optional>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "document/file_access.h"
#include "document/file_dialog.h"
#include "document/open_document.h"
#include "document/program_folder.h"
#include "editing/edit_control.h"
#include "resources/private_messages.h"

namespace {

// How long another instance has to answer: one that is busy (a long start-up
// script, a hung thread) must not hold this one up.
constexpr UINT INSTANCE_ANSWER_MS = 1000;

// Whether the window answers the request with a non-zero result in time; one
// that does not answer has nothing to say.
bool answersYes(HWND window, const COPYDATASTRUCT& request) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(editor.mainWindow),
                             reinterpret_cast<LPARAM>(&request), SMTO_ABORTIFHUNG | SMTO_BLOCK,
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

void acceptOpenRequest(const std::wstring& path) {
  if (!SendMessageW(editControl, EM_GETMODIFY, 0, 0)) {
    openDocument(path.c_str(), OPEN_QUIET);
    return;
  }
  // The message only says that a request waits: any process can post it,
  // so the request itself stays here.
  editor.openRequests.push_back(path);
  if (!PostMessageW(editor.mainWindow, WM_USER, UM_OPEN_REQUEST, 0)) editor.openRequests.pop_back();
}

void openRequestedDocument() {
  if (editor.openRequests.empty()) return;
  const std::wstring path = std::move(editor.openRequests.front());
  editor.openRequests.pop_front();
  openAfterSaveQuestion(path.c_str(), OPEN_QUIET);
}
