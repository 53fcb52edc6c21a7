#include "app/fatal_error.h"

#include <windows.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <vector>

#include "app/crash_report.h"
#include "app/editor_state.h"
#include "document/file_access.h"
#include "document/program_folder.h"
#include "document/recovery_copies.h"
#include "editing/edit_control.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"

const int fatalMelody[FATAL_MELODY_STEPS] = {12,  -50, -50, -50, 4,   -50, -50, -50, 5,   -50,
                                             -50, -50, 6,   -50, -50, -50, 7,   -50, 9,   11,
                                             -50, 12,  -50, -50, -50, -50, -50, -50, -100};

namespace {

constexpr DWORD STEP_MS = 120;
// How long a faulting background thread waits for the main thread to hand
// over the text; a main thread stuck for longer will not answer at all.
constexpr UINT TEXT_WAIT_MS = 3000;
// After the emergency handover went unanswered, the UI thread gets one more
// short chance to hand over its text (it may still serve sent messages).
constexpr UINT STUCK_TEXT_WAIT_MS = 200;
constexpr DWORD HANDOVER_POLL_MS = 10;

std::atomic<DWORD> handlingThread{0};
// The backup's places in their order, fixed at start-up: at a fault, finding
// the program's folder would ask the loader, whose lock a thread waiting for
// the heap may hold while the faulting thread holds the heap.
std::vector<std::wstring> backupPlaces;

DWORD WINAPI playFatalMelody(void*) {
  for (int value : fatalMelody) {
    if (value < -99) break;
    if (value <= -50)
      Sleep(STEP_MS);
    else
      Beep(noteFrequency(value), STEP_MS);
  }
  return 0;
}

// On a thread of its own: the backup and the message need not wait for it.
void startFatalMelody() {
  if (HANDLE thread = CreateThread(nullptr, 0, playFatalMelody, nullptr, 0, nullptr)) CloseHandle(thread);
}

bool onMainThread() {
  return GetWindowThreadProcessId(editor.mainWindow, nullptr) == GetCurrentThreadId();
}

// Through the main thread's control, with a time limit when asked from
// another thread, so a blocked main thread cannot keep the process alive.
std::optional<std::wstring> controlTextForBackup(UINT waitMs) {
  HWND edit = editControl;
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, waitMs, &length))
    return std::nullopt;
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, waitMs, &copied))
    return std::nullopt;
  text.resize(copied);
  return text;
}

std::optional<std::wstring> textForBackup(UINT waitMs) {
  if (std::optional<std::wstring> text = controlTextForBackup(waitMs)) return text;
  return latestRecoveryText();
}

std::wstring currentFolder() {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

[[noreturn]] void runFatalError(UINT textWaitMs) {
  DWORD expected = 0;
  if (!handlingThread.compare_exchange_strong(expected, GetCurrentThreadId())) {
    // A second fault while the first is being handled: on the same thread
    // there is nothing left to try; another thread waits for the first to end.
    if (expected == GetCurrentThreadId()) ExitProcess(1);
    Sleep(INFINITE);
  }
  startFatalMelody();
  std::optional<std::wstring> where;
  if (std::optional<std::wstring> text = textForBackup(textWaitMs)) where = writeBackup(*text);
  const wchar_t* report = writeCrashReport(where ? where->c_str() : nullptr);
  // From another thread the box has no owner, so it needs nothing of the main thread.
  HWND owner = onMainThread() ? editor.mainWindow : nullptr;
  MessageBoxW(owner, fatalErrorMessage(where, report).c_str(), CAPTION_ERROR, MB_ICONERROR | MB_SETFOREGROUND);
  std::exit(1);
}

// The C runtime's own record of the fault it raises the signal for.
void onSignal(int signalNumber) {
  noteFault(static_cast<const EXCEPTION_POINTERS*>(_pxcptinfoptrs));
  handleFatalError(signalNumber);
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* fault) {
  noteFault(fault);
  handleFatalError(0);
}

}  // namespace

int noteFrequency(int semitones) {
  static const double base = std::log(440.0) / std::log(2.0) + 0.25;
  return static_cast<int>(std::lround(std::pow(2.0, semitones / 12.0 + base)));
}

namespace {

std::vector<std::wstring> placesForBackup() {
  return {currentFolder() + BACKUP_FILE_NAME, pathBesideProgram(BACKUP_FILE_NAME), temporaryFolder() + BACKUP_FILE_NAME};
}

}  // namespace

std::optional<std::wstring> writeBackup(const std::wstring& text) {
  const auto writeIn = [&text](const std::vector<std::wstring>& places) -> std::optional<std::wstring> {
    for (const std::wstring& place : places)
      if (writeWholeFile(place.c_str(), text.data(), text.size() * sizeof(wchar_t))) return place;
    return std::nullopt;
  };
  return backupPlaces.empty() ? writeIn(placesForBackup()) : writeIn(backupPlaces);
}

std::wstring fatalErrorMessage(const std::optional<std::wstring>& where, const wchar_t* report) {
  std::wstring message = FATAL_ERROR_CLOSING;
  if (where)
    message += backupSavedIn(*where);
  else
    message += NO_BACKUP_SAVED;
  if (report) message += crashReportSavedIn(report);
  return message + FATAL_ERROR_APOLOGY;
}

void handleFatalError(int) { runFatalError(TEXT_WAIT_MS); }

void emergencyExit() {
  if (handlingThread.load() == 0) handleFatalError(0);
}

void emergencyExitFromWatcher() {
  if (handlingThread.load() != 0) return;
  PostMessageW(editor.mainWindow, WM_COMMAND, CMD_FATAL_ERROR, 0);
  const ULONGLONG until = GetTickCount64() + EMERGENCY_HANDOVER_MS;
  while (GetTickCount64() < until) {
    if (handlingThread.load() != 0) return;
    Sleep(HANDOVER_POLL_MS);
  }
  runFatalError(STUCK_TEXT_WAIT_MS);
}

void installFatalErrorHandlers() {
  backupPlaces = placesForBackup();
  std::signal(SIGSEGV, onSignal);
  std::signal(SIGFPE, onSignal);
  std::signal(SIGILL, onSignal);
  SetUnhandledExceptionFilter(onUnhandledException);
  // An exception nobody catches (out of memory in a window procedure, say)
  // would otherwise end the process without the backup.
  std::set_terminate([] { handleFatalError(0); });
}
