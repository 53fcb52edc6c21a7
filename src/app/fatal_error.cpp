#include "app/fatal_error.h"

#include <windows.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <exception>
#include <cstdlib>

#include "app/crash_report.h"
#include "app/editor_state.h"
#include "document/file_access.h"
#include "document/program_folder.h"
#include "editing/edit_control.h"
#include "resources/messages.h"

const int fatalMelody[FATAL_MELODY_STEPS] = {12,  -50, -50, -50, 4,   -50, -50, -50, 5,   -50,
                                             -50, -50, 6,   -50, -50, -50, 7,   -50, 9,   11,
                                             -50, 12,  -50, -50, -50, -50, -50, -50, -100};

namespace {

constexpr DWORD STEP_MS = 120;
// How long a faulting background thread waits for the main thread to hand
// over the text; a main thread stuck for longer will not answer at all.
constexpr UINT TEXT_WAIT_MS = 3000;

std::atomic<DWORD> handlingThread{0};

void playFatalMelody() {
  for (int value : fatalMelody) {
    if (value < -99) break;
    if (value <= -50)
      Sleep(STEP_MS);
    else
      Beep(noteFrequency(value), STEP_MS);
  }
}

bool onMainThread() {
  return GetWindowThreadProcessId(editor.mainWindow, nullptr) == GetCurrentThreadId();
}

// Through the main thread's control, with a time limit when asked from
// another thread, so a blocked main thread cannot keep the process alive.
std::optional<std::wstring> editorTextForBackup() {
  HWND edit = editControl;
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, TEXT_WAIT_MS, &length))
    return std::nullopt;
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, TEXT_WAIT_MS, &copied))
    return std::nullopt;
  text.resize(copied);
  return text;
}

std::wstring temporaryFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  return folder;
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

std::optional<std::wstring> writeBackup(const std::wstring& text) {
  const std::wstring places[] = {BACKUP_FILE_NAME, pathBesideProgram(BACKUP_FILE_NAME),
                                 temporaryFolder() + BACKUP_FILE_NAME};
  for (const std::wstring& place : places)
    if (writeWholeFile(place.c_str(), text.data(), text.size() * sizeof(wchar_t))) return place;
  return std::nullopt;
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

void handleFatalError(int) {
  DWORD expected = 0;
  if (!handlingThread.compare_exchange_strong(expected, GetCurrentThreadId())) {
    // A second fault while the first is being handled: on the same thread
    // there is nothing left to try; another thread waits for the first to end.
    if (expected == GetCurrentThreadId()) ExitProcess(1);
    Sleep(INFINITE);
  }
  playFatalMelody();
  std::optional<std::wstring> where;
  if (std::optional<std::wstring> text = editorTextForBackup()) where = writeBackup(*text);
  const wchar_t* report = writeCrashReport(where ? where->c_str() : nullptr);
  // From another thread the box has no owner, so it needs nothing of the main thread.
  HWND owner = onMainThread() ? editor.mainWindow : nullptr;
  MessageBoxW(owner, fatalErrorMessage(where, report).c_str(), CAPTION_ERROR, MB_ICONERROR | MB_SETFOREGROUND);
  std::exit(1);
}

void installFatalErrorHandlers() {
  std::signal(SIGSEGV, onSignal);
  std::signal(SIGFPE, onSignal);
  std::signal(SIGILL, onSignal);
  SetUnhandledExceptionFilter(onUnhandledException);
  // An exception nobody catches (out of memory in a window procedure, say)
  // would otherwise end the process without the backup.
  std::set_terminate([] { handleFatalError(0); });
}
