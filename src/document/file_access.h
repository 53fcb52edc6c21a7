// Reading and writing whole files, and their last-write times.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "document/unix_seconds.h"

// Zero bytes kept after the data of a file read whole, so byte-wise readers
// looking a few bytes ahead stay inside the block.
constexpr size_t READ_PADDING = 8;

enum class ReadStatus { OK, FAILED, TOO_LARGE };

struct FileBytes {
  ReadStatus status = ReadStatus::FAILED;
  std::string buffer;  // the data, then READ_PADDING zero bytes
  size_t size = 0;     // bytes of data
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(buffer.data()); }
};

// The whole file. A read error in the middle keeps what was read. A file of
// more than maxBytes is not read at all (tooLarge).
FileBytes readWholeFile(const wchar_t* path, size_t maxBytes = SIZE_MAX);

// Creates or truncates the file and writes the bytes. True when every byte
// was written; otherwise GetLastError tells why.
bool writeWholeFile(const wchar_t* path, const void* bytes, size_t count);

// Gives the file new content without risking the old: write() fills a new
// file beside it, which then takes the file's place, so a write that fails
// part-way leaves the old content intact. Only where no file can be added to
// the folder does write() get the path itself. A read-only file is refused.
// On failure nothing new is left in the folder and GetLastError tells why.
bool writeFileSafely(const wchar_t* path, const std::function<bool(const wchar_t* target)>& write);

// The system's folder for temporary files, with its separator.
std::wstring temporaryFolder();
// Makes a file in folder (ending in a separator; empty: the current folder)
// under a name no file there has yet, of the form welXXXX.tmp: create(name)
// makes it as CREATE_NEW does and says whether it did. The name made, or none
// when create failed for another reason than a taken name (GetLastError
// tells why). No MAX_PATH limit on the folder, as GetTempFileNameW has.
std::optional<std::wstring> createUniqueFile(const std::wstring& folder,
                                             const std::function<bool(const wchar_t* name)>& create);
// The same for an empty file, closed again.
std::optional<std::wstring> makeNewFileIn(const std::wstring& folder);

// The path made full against the current folder as it is now, so a later
// change of that folder cannot make it name another file. No value when the
// system cannot form one; GetLastError then tells why.
std::optional<std::wstring> fullPath(const wchar_t* path);
// The system's own sentence for an error code, as GetLastError gives them.
std::wstring systemErrorText(unsigned long error);

// A file's size and the whole seconds since 1970-01-01 UTC of its last
// write, as the folder lists them (the file need not be opened).
struct FileStamp {
  std::uint64_t size = 0;
  UnixSeconds writeTime = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> fileStamp(const wchar_t* path);
// Whole seconds since 1970 of the file's last write; 0 when the file cannot be opened exclusively or its
// time cannot be read.
UnixSeconds fileWriteTime(const wchar_t* path);
// Now, in whole seconds since 1970.
UnixSeconds unixTimeNow();
