/*
 * Turns a copy into bytes and back. The put functions append fields to a string and Reader takes
 * them off in the same order, so a change to one side needs the same change to the other. Decoding
 * checks the magic, version and checksum of the base, then applies edits one after another until
 * one fails. Reader remembers its first failure, which lets callers read a run of fields and check
 * once at the end.
 */
#include "document/recovery_format.h"

#include <array>
#include <cstring>

namespace {

constexpr char BASE_MAGIC[] = "WELOCOPY";
constexpr char EDIT_MAGIC[] = "EDIT";
// Lengths without the arrays' final zero, which is not written to the file.
constexpr size_t MAGIC_BYTES = 8, EDIT_MAGIC_BYTES = 4;

// Lowest byte first, whatever the machine's order: 0x0102 becomes 02 01 00 00.
void putU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void putU64(std::string& out, std::uint64_t value) {
  putU32(out, static_cast<std::uint32_t>(value));
  putU32(out, static_cast<std::uint32_t>(value >> 32));
}

// The count is in units, not bytes: "ab" is written as 02 00 00 00 61 00 62 00. The units go out
// as they lie in memory, which relies on Windows' two-byte, little-endian wchar_t.
void putUnits(std::string& out, std::wstring_view units) {
  putU32(out, static_cast<std::uint32_t>(units.size()));
  out.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(wchar_t));
}

void putDetails(std::string& out, const CopyDetails& details) {
  putU64(out, details.time);
  putU32(out, static_cast<std::uint32_t>(details.encoding));
  putU32(out, static_cast<std::uint32_t>(details.lineEnding));
  putU32(out, static_cast<std::uint32_t>(details.selectionStart));
  putU32(out, static_cast<std::uint32_t>(details.selectionEnd));
  putU64(out, details.fileSize);
  putU64(out, details.fileWriteTime);
  // A missing path is written as a count of 0, and Reader::details turns an empty path back into
  // none.
  putUnits(out, details.path ? std::wstring_view(*details.path) : std::wstring_view());
}

// Reads the bytes front to back; any read past the end fails, and every
// later read with it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  size_t offset() const { return at_; }

  bool take(std::string_view expected) {
    if (!has(expected.size()) || bytes_.substr(at_, expected.size()) != expected) return ok_ = false;
    at_ += expected.size();
    return true;
  }
  std::uint32_t u32() {
    if (!has(4)) return 0;
    std::uint32_t value = 0;
    // The cast to unsigned char matters: a negative char such as 0xFF would be sign-extended and
    // set all the higher bits too.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return value;
  }
  std::uint64_t u64() {
    // Read in a statement of its own, because the order of two u32() calls within one expression
    // is not fixed.
    const std::uint64_t low = u32();
    return low | (static_cast<std::uint64_t>(u32()) << 32);
  }
  std::wstring units() {
    const std::uint32_t count = u32();
    // Checked before the string is allocated: a count of 1000 with 6 bytes left fails here and
    // returns an empty text.
    if (!has(static_cast<size_t>(count) * sizeof(wchar_t))) return {};
    std::wstring text(count, L'\0');
    std::memcpy(text.data(), bytes_.data() + at_, count * sizeof(wchar_t));
    at_ += count * sizeof(wchar_t);
    return text;
  }
  CopyDetails details() {
    CopyDetails details;
    details.time = u64();
    details.encoding = static_cast<int>(u32());
    details.lineEnding = static_cast<int>(u32());
    details.selectionStart = static_cast<int>(u32());
    details.selectionEnd = static_cast<int>(u32());
    details.fileSize = u64();
    details.fileWriteTime = u64();
    std::wstring path = units();
    if (!path.empty()) details.path = std::move(path);
    return details;
  }
  // The CRC-32 of the bytes from `from` to here matches the u32 that follows.
  bool checksumFrom(size_t from) {
    if (!ok_) return false;
    const std::uint32_t computed = crc32(bytes_.substr(from, at_ - from));
    // A u32 cut off by the end of the bytes reads as 0, which could equal the computed value, so
    // ok_ is tested after the read.
    return u32() == computed && ok_;
  }

 private:
  bool has(size_t count) {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + count might.
    if (ok_ && bytes_.size() - at_ >= count) return true;
    return ok_ = false;
  }
  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

ProcessIdentity readOwner(Reader& reader) {
  ProcessIdentity owner;
  owner.id = reader.u32();
  owner.start = reader.u64();
  return owner;
}

// Applies the edit that starts where the reader stands; false when there is
// none, or it is cut short, damaged or does not fit the text.
bool applyEdit(Reader& reader, RecoveryCopy& copy) {
  const size_t start = reader.offset();
  if (!reader.take(std::string_view(EDIT_MAGIC, EDIT_MAGIC_BYTES))) return false;
  reader.u32();  // the record's length: every field says its own
  const CopyDetails details = reader.details();
  const std::uint32_t at = reader.u32();
  const std::uint32_t removed = reader.u32();
  const std::wstring inserted = reader.units();
  // The fields above are unverified until this passes; the copy is not touched before.
  if (!reader.checksumFrom(start)) return false;
  // Compared with what remains, since at + removed could overflow. In a text of 10 units, at 8
  // allows removing 2 but not 3; at 10 with 0 removed appends.
  if (at > copy.text.size() || removed > copy.text.size() - at) return false;
  copy.text.replace(at, removed, inserted);
  copy.details = details;
  return true;
}

// One entry for each byte value, so that crc32 handles a byte per step rather than a bit. Built at
// the first call.
const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> values{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      values[n] = c;
    }
    return values;
  }();
  return table;
}

}  // namespace

// Inverting on entry undoes the inversion of the previous result, so a checksum can be continued:
// crc32(b, crc32(a)) equals the crc32 of a followed by b.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
  const auto& table = crcTable();
  crc = ~crc;
  for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::string copyBaseHead(const ProcessIdentity& owner, const CopyDetails& details, std::uint32_t textUnits) {
  std::string head(BASE_MAGIC, MAGIC_BYTES);
  putU32(head, RECOVERY_FORMAT_VERSION);
  putU32(head, owner.id);
  putU64(head, owner.start);
  putDetails(head, details);
  putU32(head, textUnits);
  return head;
}

std::string encodeCopyBase(const ProcessIdentity& owner, const CopyDetails& details, std::wstring_view text) {
  std::string bytes = copyBaseHead(owner, details, static_cast<std::uint32_t>(text.size()));
  bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  putU32(bytes, crc32(bytes));
  return bytes;
}

std::string encodeCopyEdit(const CopyDetails& details, std::uint32_t start, std::uint32_t removed,
                           std::wstring_view inserted) {
  std::string body;
  putDetails(body, details);
  putU32(body, start);
  putU32(body, removed);
  putUnits(body, inserted);
  std::string record(EDIT_MAGIC, EDIT_MAGIC_BYTES);
  // Counts the body alone. Without a path the details take 44 bytes, so inserting "ab" gives 44 +
  // 4 + 4 + 8 = 60, and a record of 72 bytes with magic, length and CRC.
  putU32(record, static_cast<std::uint32_t>(body.size()));
  record += body;
  putU32(record, crc32(record));
  return record;
}

// Needs just the first 24 bytes and checks no CRC, so a success does not show that the copy is
// intact.
std::optional<ProcessIdentity> copyOwner(std::string_view bytes) {
  Reader reader(bytes);
  if (!reader.take(std::string_view(BASE_MAGIC, MAGIC_BYTES)) || reader.u32() != RECOVERY_FORMAT_VERSION)
    return std::nullopt;
  const ProcessIdentity owner = readOwner(reader);
  if (!reader.ok()) return std::nullopt;
  return owner;
}

std::optional<RecoveryCopy> decodeRecoveryCopy(std::string_view bytes) {
  Reader reader(bytes);
  // A later version is another format: not read as this one.
  if (!reader.take(std::string_view(BASE_MAGIC, MAGIC_BYTES)) || reader.u32() != RECOVERY_FORMAT_VERSION)
    return std::nullopt;
  RecoveryCopy copy;
  copy.owner = readOwner(reader);
  copy.details = reader.details();
  copy.text = reader.units();
  if (!reader.checksumFrom(0)) return std::nullopt;
  while (true) {
    Reader next = reader;
    // Failing here is the normal end: after the last edit there is nothing left to take. What was
    // applied so far is the result.
    if (!applyEdit(next, copy)) break;
    reader = next;
  }
  return copy;
}
