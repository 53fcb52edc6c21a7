// The recovery copies of texts never saved, offered back at start-up, before
// the command-line file opens: one question names them all; Restore (the
// default) brings the first back into this window and each of the others
// into a new instance, Discard deletes them, Keep leaves them for the next start.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "document/recovery_files.h"

enum class RecoveryAnswer { restore, discard, keep };

// The question's text for these copies.
std::wstring recoveryQuestionText(const std::vector<FoundCopy>& copies);
// Asks about the copies (the main window is shown first, behind the question).
RecoveryAnswer askAboutCopies(const std::vector<FoundCopy>& copies, int showCommand);

// Offers the copies whose editor no longer runs. With a command-line file,
// that file's own copy is the one restored here; when it has none, this
// window opens the file and every copy goes to a new instance. True when
// this window now holds a restored document.
bool offerRecoveryCopies(const std::optional<std::wstring>& commandLineFile, int showCommand);
// A new instance started to restore one copy (by its file name): restores it
// without asking. True when it did.
bool restoreNamedCopy(const std::wstring& name);
