// The thread that writes the recovery copy, so that the UI thread hands over
// texts and never waits for the disk. Writes are done in the order asked,
// except that a whole text makes every earlier text and edit still waiting
// needless. UI thread calls, unless said otherwise.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/recovery_format.h"

// The whole copy written beside path, then moved over it: the old copy stays
// as it was unless the new one is complete. False on failure, with
// GetLastError telling why and nothing new left in the folder.
bool writeWholeCopy(const std::wstring& path, const ProcessIdentity& owner, const CopyDetails& details,
                    std::wstring_view text);

// Starts the thread (once). A new copy goes to the first of the folders
// that takes it.
void startRecoveryWriter(const std::vector<std::wstring>& folders, const ProcessIdentity& owner);
// The copy becomes this text: written beside the copy, then moved over it,
// so the old copy stays whole until the new one is.
void writeCopyBase(const CopyDetails& details, std::wstring text);
// The units [start, start + removed) of the copy's text become inserted: an
// edit appended to the copy.
void writeCopyEdit(const CopyDetails& details, std::uint32_t start, std::uint32_t removed, std::wstring inserted);
// The copy is deleted, and its folder with it when that is empty.
void discardCopy();
// An existing copy file becomes this process's copy: the next text replaces it.
void adoptCopy(const std::wstring& file);
// True once, after a write failed: the copy no longer follows the document
// until a whole text is written.
bool copyNeedsBase();
// Where and why writing failed, once per process.
struct CopyFailure {
  std::wstring folder;
  std::wstring reason;
};
std::optional<CopyFailure> takeCopyFailure();
// Waits until every write asked for is done, up to the time; true when done.
bool waitForCopyWrites(DWORD timeoutMs);
// The copy as written, read back from its file. Any thread.
std::optional<RecoveryCopy> writtenCopy();
// The file the copy is written to, once it has one. Any thread.
std::optional<std::wstring> writtenCopyFile();
