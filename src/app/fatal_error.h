// The last resort after a fatal fault: a tune, a backup of the text, a
// message, and the end of the process.
#pragma once
#include <optional>
#include <string>

constexpr int FATAL_MELODY_STEPS = 29;
// Semitones above C5 for a note, -50 to -99 for a 120 ms rest, below -99 the end.
extern const int fatalMelody[FATAL_MELODY_STEPS];
constexpr wchar_t BACKUP_FILE_NAME[] = L"welo-auto-save.tmp";

// The note's frequency in Hz: 440 * 2^((semitones + 3) / 12), rounded.
int noteFrequency(int semitones);

// Writes the text (UTF-16LE, no mark, no terminator) to the backup file in the
// current directory, else beside the executable, else in the temporary folder.
// The path written to, or no value when every place failed.
std::optional<std::wstring> writeBackup(const std::wstring& text);
// The message for a backup written to where (the relative name when it landed
// in the current directory), or for none, and for the crash report at report.
std::wstring fatalErrorMessage(const std::optional<std::wstring>& where, const wchar_t* report = nullptr);

// Plays the tune, backs up the text, tells the user and exits with status 1.
[[noreturn]] void handleFatalError(int signalNumber);
// For the run-time signals 11, 8 and 4 and for every structured exception
// that no one handles, on any thread.
void installFatalErrorHandlers();
