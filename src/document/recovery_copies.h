// The copy of the document kept on disk while it has unsaved changes, so
// that no kill, crash or power cut loses more than the last moments of
// typing. The UI thread hands the copy writer (recovery_writer.h) the whole
// text once, then only the spans that changed, once typing pauses for
// PAUSE_BEFORE_COPY_MS and at least every MAX_COPY_DELAY_MS while it goes on.
// UI thread only, unless said otherwise.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "document/recovery_files.h"

constexpr std::uint64_t PAUSE_BEFORE_COPY_MS = 1000;
constexpr std::uint64_t MAX_COPY_DELAY_MS = 5000;

// At start-up, once the settings are read: copies are kept from now on,
// unless autoRecovery is 0.
void startRecoveryCopies();
// The text changed (editingEvents.textChanged): a copy is due.
void recoveryTextChanged();
// The encoding or line ending changed: the copy must say so.
void recoveryDetailsChanged();
// The document's text is now its file's (opened or saved; null: a new empty
// document): the file's size and write time are noted, and the copy goes.
void noteLoadedFile(const wchar_t* path);
// The file was written with another text than the document's (a save whose
// handler returned one): its size and write time are noted, the copy stays.
void noteWrittenFile(const wchar_t* path);
// A clean exit: the copy goes, once what is being written is done.
void endRecoveryCopies();
// Hands over what is due now, whatever the time since the last change.
void copyDocumentNow();

// Puts a copy into the editor as the modified document it was, bound to its
// path; its file becomes this process's copy. True when that file changed
// on disk since the copy was taken.
bool restoreRecoveryCopy(const FoundCopy& found);
// Whether the copy's file changed on disk since the copy was taken.
bool fileChangedSinceCopy(const RecoveryCopy& copy);

// The text of the latest copy written, read back from disk. Any thread.
std::optional<std::wstring> latestRecoveryText();
