// The last resort after a fatal fault, and the emergency exit: a tune, a
// backup of the text, a message, and the end of the process with status 1.
#pragma once
#include <optional>
#include <string>

constexpr int FATAL_MELODY_STEPS = 29;
// Semitones above C5 for a note, -50 to -99 for a 120 ms rest, below -99 the end.
extern const int fatalMelody[FATAL_MELODY_STEPS];
constexpr wchar_t BACKUP_FILE_NAME[] = L"welo-auto-save.tmp";
// How long the watcher leaves the emergency exit to the UI thread before it
// ends the process itself.
constexpr unsigned EMERGENCY_HANDOVER_MS = 500;

// The note's frequency in Hz: 440 * 2^((semitones + 3) / 12), rounded.
int noteFrequency(int semitones);

// Writes the text (UTF-16LE, no mark, no terminator) to the backup file in the
// folder that was current at start-up, else beside the executable, else in
// the temporary folder. The full path written to, or no value when every
// place failed.
std::optional<std::wstring> writeBackup(const std::wstring& text);
// The message for a backup written to where, or for none, and for the crash
// report at report.
std::wstring fatalErrorMessage(const std::optional<std::wstring>& where, const wchar_t* report = nullptr);

// The tune starts, the text is backed up, the user told, and the process
// exits with status 1. The text comes from the control; when the UI thread
// does not hand it over, from the latest recovery copy.
[[noreturn]] void handleFatalError(int signalNumber);
// Ctrl+Shift+Delete on the UI thread: handleFatalError, unless it has begun.
void emergencyExit();
// Ctrl+Shift+Delete as the watcher thread sees it, whatever the UI thread is
// doing: the UI thread is asked to run emergencyExit; if it has not begun
// within EMERGENCY_HANDOVER_MS, this thread runs the procedure itself.
void emergencyExitFromWatcher();
// For the run-time signals 11, 8 and 4 and for every structured exception
// that no one handles, on any thread. Fixes the backup's first folder: the
// current one now, which the file dialogs change later.
void installFatalErrorHandlers();
