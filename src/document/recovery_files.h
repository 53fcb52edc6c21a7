// Where recovery copies are kept, which ones are there, and whose they are.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "document/recovery_format.h"

// The folders a copy may be in, in the order a new copy tries them: the
// folder "recovery" beside the program (and welo.ini), then
// %LOCALAPPDATA%\Welo\recovery. Each with its final backslash.
std::vector<std::wstring> recoveryFolders();
// Makes the folder (and its parent) where it is missing; false when it
// cannot be made, and GetLastError tells why.
bool makeRecoveryFolder(const std::wstring& folder);
// A file name for a new copy, unique to this process and moment.
std::wstring newCopyName();

// This process, as a copy names its owner.
ProcessIdentity thisProcess();
// Whether that process still runs: a process with the id started at that
// time. A process that cannot be asked counts as running.
bool isRunning(const ProcessIdentity& process);

std::optional<RecoveryCopy> readRecoveryCopy(const std::wstring& file);

struct FoundCopy {
  std::wstring file;  // full path
  RecoveryCopy copy;
};
// The intact copies in the folders whose owner no longer runs, oldest first.
std::vector<FoundCopy> orphanedCopies();
// The orphaned copy of that file name (no folder) in any of the folders.
std::optional<FoundCopy> orphanedCopy(const std::wstring& name);
// Deletes the copies, and each folder they leave empty.
void discardCopies(const std::vector<FoundCopy>& copies);
