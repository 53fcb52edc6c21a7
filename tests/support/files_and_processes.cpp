/*
 * Gives tests files with exact bytes, actions that fill in file dialogs, and child processes whose
 * windows they can find. Window searches and waitForExit dispatch this thread's messages while
 * they wait, as a child may be blocked sending to its windows; the dialog actions are made for an
 * answerer's thread and just sleep between tries. startChild fills a ChildProcess, whose
 * destructor ends a child that still runs and closes its handles.
 */
#include "support/files_and_processes.h"

#include <algorithm>

#include "support/dialog_answerer.h"

namespace {

// A path without a backslash comes back whole, because find_last_of then gives npos.
std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// Serves this thread's windows meanwhile: other instances send to them.
void pumpFor(DWORD ms) {
  // The time is an upper limit: input that arrives ends the wait early.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

struct WindowSearch {
  DWORD processId;
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  if (process == search->processId && wcscmp(className, search->className) == 0 &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND findTopLevel(DWORD processId, const wchar_t* className, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  // The search comes before the time check, so a timeout of 0 still looks once.
  do {
    WindowSearch search{processId, className, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    pumpFor(20);
  } while (GetTickCount64() - start < timeoutMs);
  return nullptr;
}

// Serves as a callback and as a direct test of one window; FALSE means found and also stops an
// enumeration.
BOOL CALLBACK findEdit(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (_wcsicmp(className, L"Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND fileNameField(HWND dialog) {
  // Explorer-style dialogs keep the name in an edit control, alone or deep
  // inside a combo box, depending on the system's version.
  for (int id : {0x480 /* edt1 */, 0x47C /* cmb13 */}) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) continue;
    HWND found = nullptr;
    // The control itself is tested first, because EnumChildWindows visits just its descendants.
    findEdit(control, reinterpret_cast<LPARAM>(&found));
    if (!found) EnumChildWindows(control, findEdit, reinterpret_cast<LPARAM>(&found));
    if (found) return found;
  }
  return nullptr;
}

void writeBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS is refused on an existing read-only or hidden file, so its attributes are reset
  // first.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string readBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  // Sets a file that cannot be opened apart from an empty one, which gives an empty string.
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

bool fileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void setWriteTime(const std::wstring& path, long long seconds) {
  ULARGE_INTEGER ticks;
  // FILETIME counts steps of 100 ns from 1601, which lies 11644473600 seconds before 1970. Second
  // 0 thus becomes 116444736000000000, and -1 is still a positive count.
  ticks.QuadPart = static_cast<unsigned long long>(seconds + 11644473600ll) * 10000000ull;
  FILETIME time = {ticks.LowPart, ticks.HighPart};
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
}

std::function<void(HWND)> typeFileName(const std::wstring& name) {
  return [name](HWND dialog) {
    // The dialog can be visible before its field exists; 100 tries of 20 ms allow about two
    // seconds.
    for (int tries = 0; tries < 100 && !fileNameField(dialog); ++tries) Sleep(20);
    SendMessageW(fileNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    pressButton(IDOK)(dialog);
  };
}

// The sequence is captured by reference, so it has to outlive the thread that runs this action.
std::function<void(HWND)> answerInOrder(DialogSequence& sequence) {
  return [&sequence](HWND first) {
    HWND dialog = first;
    for (size_t i = 0; i < sequence.steps.size() && dialog; ++i) {
      wchar_t title[256] = {};
      GetWindowTextW(dialog, title, 256);
      wchar_t text[1024] = {};
      if (HWND label = GetDlgItem(dialog, 0xFFFF)) GetWindowTextW(label, text, 1024);
      sequence.titles.push_back(title);
      sequence.texts.push_back(text);
      sequence.steps[i](dialog);
      // After the last step nothing more is expected, so the wait for the dialog to go is skipped.
      if (i + 1 == sequence.steps.size()) break;
      // The search below ignores no dialog and could return the one just answered, so that one has
      // to go first; this waits about five seconds at most.
      for (int tries = 0; tries < 250 && IsWindow(dialog) && IsWindowVisible(dialog); ++tries) Sleep(20);
      dialog = nullptr;
      // If no further dialog comes in about five seconds, the loop ends and titles holds fewer
      // entries than steps.
      for (int tries = 0; tries < 250 && !dialog; ++tries) {
        dialog = findProcessDialog();
        if (!dialog) Sleep(20);
      }
      Sleep(50);
    }
  };
}

// True when the object was signalled in time. Each round waits for what is left of the timeout, so
// messages do not prolong it: with 1000 ms and a message after 300, the next wait is at most 700.
bool waitPumping(HANDLE object, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed >= timeoutMs) return WaitForSingleObject(object, 0) == WAIT_OBJECT_0;
    DWORD result = MsgWaitForMultipleObjects(1, &object, FALSE, static_cast<DWORD>(timeoutMs - elapsed), QS_ALLINPUT);
    // WAIT_OBJECT_0 is the object itself; a queued message gives WAIT_OBJECT_0 + 1 and leads to
    // the loop below.
    if (result == WAIT_OBJECT_0) return true;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

ChildProcess::~ChildProcess() {
  if (!started) return;
  kill();
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

DWORD ChildProcess::waitForExit(DWORD timeoutMs) {
  if (!started) return STILL_ACTIVE;
  waitPumping(info.hProcess, timeoutMs);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info.hProcess, &code);
  return code;
}

void ChildProcess::kill() {
  // A wait of 0 that times out means the child still runs; one that has ended keeps its own exit
  // code instead of 99.
  if (started && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info.hProcess, 99);
    // TerminateProcess returns before the process is gone, so its end is awaited.
    WaitForSingleObject(info.hProcess, 5000);
  }
}

bool startChild(ChildProcess& child, const std::wstring& program, const std::wstring& arguments,
                const std::wstring& folder, const std::vector<std::wstring>& variables) {
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  std::wstring environment;
  // Without variables the string stays empty and CreateProcessW gets a null block, which lets the
  // child inherit this environment.
  if (!variables.empty()) {
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
      std::wstring text = entry;
      bool replaced = false;
      // Compares up to and including the '=', ignoring case, so each variable needs one. "PATH=x"
      // compares five characters: it replaces "Path=..." but leaves "PATHEXT=..." alone.
      for (const std::wstring& variable : variables)
        if (_wcsnicmp(text.c_str(), variable.c_str(), variable.find(L'=') + 1) == 0) replaced = true;
      if (!replaced) environment += text + L'\0';
    }
    FreeEnvironmentStringsW(block);
    for (const std::wstring& variable : variables) environment += variable + L'\0';
    // Each entry has its terminator already; one more ends the block, as in A=1, zero, B=2, zero,
    // zero.
    environment += L'\0';
  }
  // The child's diagnostics would only clutter this program's output.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // The child can use this handle because it is inheritable and CreateProcessW is told to inherit
  // handles. The child has its own copy, so this one is closed after the start.
  HANDLE quiet = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = quiet;
  // CreateProcessW may write into the command line, hence data() of a string that is not const.
  child.started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                 CREATE_UNICODE_ENVIRONMENT,
                                 environment.empty() ? nullptr : environment.data(),
                                 folder.empty() ? nullptr : folder.c_str(), &startup, &child.info);
  CloseHandle(quiet);
  return child.started;
}

std::wstring thisProgram() {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  return program;
}

// Goes two levels up: C:\build\tests\t.exe gives C:\build\welo.exe.
std::wstring editorProgram() { return folderOf(folderOf(thisProgram())) + L"\\welo.exe"; }

HWND mainWindowOf(DWORD processId, DWORD timeoutMs) { return findTopLevel(processId, L"WeloWnd10", timeoutMs); }

HWND dialogOf(DWORD processId, DWORD timeoutMs) { return findTopLevel(processId, L"#32770", timeoutMs); }

DWORD processOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

namespace {

struct TitleSearch {
  const std::wstring& title;
  DWORD processId;
  HWND found;
};

// Exact, letter case included (FindWindowW ignores case).
BOOL CALLBACK matchTitle(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<TitleSearch*>(context);
  wchar_t className[32] = {}, title[512] = {};
  GetClassNameW(window, className, 32);
  GetWindowTextW(window, title, 512);
  if (wcscmp(className, L"WeloWnd10") != 0 || search->title != title) return TRUE;
  const DWORD process = processOf(window);
  // This process may run the editor too, so its own windows are passed over; a processId of 0
  // accepts any other process.
  if (process == GetCurrentProcessId() || (search->processId && process != search->processId)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND waitForTitle(const std::wstring& title, DWORD processId, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  do {
    TitleSearch search{title, processId, nullptr};
    EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    pumpFor(20);
  } while (GetTickCount64() - start < timeoutMs);
  return nullptr;
}

std::wstring textOfWindow(HWND window) {
  wchar_t text[4096] = {};
  // Sent as a message because GetWindowTextW does not read a control's text in another process.
  // Text past 4095 characters is cut off.
  SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return text;
}
