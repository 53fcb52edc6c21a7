// The recovery copy file: the document's text and what restores it exactly,
// as a whole copy followed by the edits made since, so that typing in a
// large document adds only what was typed. Little-endian throughout.
//
// Version 1:
//   the base     "WELOCOPY", u32 version (1),
//                u32 owner process id, u64 owner start (the process's
//                creation time, FILETIME units),
//                the details (below), u32 text units, the text (UTF-16,
//                CR LF breaks as the editor holds it),
//                u32 CRC-32 of every byte before it;
//   then edits   "EDIT", u32 bytes of the rest of the record before its
//                CRC, the details, u32 start, u32 removed units, u32
//                inserted units, the inserted text (UTF-16), u32 CRC-32 of
//                the record before it: the units [start, start + removed)
//                of the text so far become the inserted ones.
//   the details  u64 time of the copy (Unix seconds), i32 encoding,
//                i32 line ending, i32 selection start, i32 selection end,
//                u64 size and u64 write time (Unix seconds) of the file when
//                it was loaded or saved (0 and 0 for none), u32 path units,
//                the full path (UTF-16; none for an untitled document).
//
// A base is only ever replaced whole (written beside it, then moved over
// it); edits are appended. A reader takes the base and every whole, intact
// edit after it and stops at the first that is not, so a write cut short
// loses at most that write.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/unix_seconds.h"

constexpr std::uint32_t RECOVERY_FORMAT_VERSION = 1;

// Which process keeps a copy up to date: a process id alone may be reused.
struct ProcessIdentity {
  std::uint32_t id = 0;
  std::uint64_t start = 0;
  bool operator==(const ProcessIdentity&) const = default;
};

struct CopyDetails {
  UnixSeconds time = 0;
  int encoding = 0;
  int lineEnding = 0;
  int selectionStart = 0;
  int selectionEnd = 0;
  std::uint64_t fileSize = 0;
  UnixSeconds fileWriteTime = 0;
  std::optional<std::wstring> path;  // none: untitled
};

struct RecoveryCopy {
  ProcessIdentity owner;
  CopyDetails details;  // the latest
  std::wstring text;    // with every edit applied
};

// The base: everything of a copy before its first edit.
std::string encodeCopyBase(const ProcessIdentity& owner, const CopyDetails& details, std::wstring_view text);
// The bytes of a base before its text, for a writer that writes the text
// from where it is; the CRC runs over these, then the text.
std::string copyBaseHead(const ProcessIdentity& owner, const CopyDetails& details, std::uint32_t textUnits);
// One edit to append.
std::string encodeCopyEdit(const CopyDetails& details, std::uint32_t start, std::uint32_t removed,
                           std::wstring_view inserted);
// The copy a file's bytes hold, or none when they hold no intact base.
std::optional<RecoveryCopy> decodeRecoveryCopy(std::string_view bytes);
// Only the owner, read from the start of a copy's bytes.
std::optional<ProcessIdentity> copyOwner(std::string_view bytes);

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);
