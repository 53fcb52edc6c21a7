#include "document/document_codec.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "document/encoding_detection.h"
#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "document/text_conversion.h"

namespace {

constexpr unsigned CODE_PAGE_UTF8 = 65001;
constexpr char UTF8_MARK[] = "\xEF\xBB\xBF";
// Pieces small enough for their buffers to stay in the processor's cache.
constexpr size_t PIECE = 64 * 1024;

bool startsWith(const unsigned char* bytes, size_t size, const char* mark) {
  const size_t length = std::strlen(mark);
  return size >= length && std::memcmp(bytes, mark, length) == 0;
}

// Relies on the UTF-16 codes forming one unbroken range; a different encoding numbered between
// these two would be decoded as UTF-16.
bool isUtf16(int encoding) { return encoding <= ENCODING_UTF16LE && encoding >= ENCODING_UTF16BE_BOM; }
bool isBigEndian(int encoding) { return encoding == ENCODING_UTF16BE || encoding == ENCODING_UTF16BE_BOM; }

// The mark the encoding's files begin with, or none.
const char* markOf(int encoding) {
  switch (encoding) {
    case ENCODING_UTF8_BOM: return UTF8_MARK;
    case ENCODING_UTF16LE_BOM: return "\xFF\xFE";
    case ENCODING_UTF16BE_BOM: return "\xFE\xFF";
  }
  return "";
}

// Apart from UTF-8 with a mark, a code that is not UTF-16 is itself the Windows code page number.
unsigned codePageOf(int encoding) {
  return encoding == ENCODING_UTF8_BOM ? CODE_PAGE_UTF8 : static_cast<unsigned>(encoding);
}

// Whether a text in this code page converts the same piece by piece as
// whole: UTF-8 (cut between characters) and the single-byte code pages.
// Multi-byte and stateful code pages are converted whole.
bool convertsInPieces(unsigned codePage) {
  if (codePage == CODE_PAGE_UTF8) return true;
  CPINFO info;
  return GetCPInfo(codePage, &info) && info.MaxCharSize == 1;
}

// Where to end a piece of UTF-8 near end: before the character that spans it.
size_t utf8PieceEnd(const unsigned char* bytes, size_t start, size_t end, size_t size) {
  if (end >= size) return size;
  // Steps back while the byte at cut is a continuation byte: if a three-byte character starts at
  // 65535 and end is 65536, the piece ends at 65535. It takes four steps at most and keeps at
  // least one byte, so malformed input cannot stall the loop in decodeCodePage.
  size_t cut = end;
  while (cut > start + 1 && cut + 4 > end && (bytes[cut] & 0xC0) == 0x80) --cut;
  return cut;
}

DecodedDocument failure(DecodeStatus status) {
  DecodedDocument document;
  document.status = status;
  return document;
}

// The decoded units go through the line-break writer into the document.
struct Decoder {
  LineBreakWriter writer;
  std::wstring text;
  size_t maxUnits = 0;
  // A text of exactly maxUnits is allowed. Going beyond it stops the piece loops early, and
  // decodeDocument then turns the stop into a failure status.
  bool full() const { return writer.sawNul || text.size() > maxUnits; }
  void add(const wchar_t* units, size_t count) { appendConverted(writer, units, count, text); }
  // Room for that many units and the breaks they may gain, within the limit.
  void reserveFor(size_t units) {
    const size_t expected = std::min(static_cast<size_t>(units * 1.075 + 10), maxUnits + 16);
    text.reserve(expected + 2 * PIECE + 2);  // the converter's room for one more piece
  }
};

bool decodeUtf16(Decoder& decoder, const unsigned char* bytes, size_t size, bool bigEndian) {
  size_t units = size / 2;
  const auto* source = reinterpret_cast<const wchar_t*>(bytes);
  if (units > 0 && source[units - 1] == L'\0') --units;  // the zero unit this editor saves
  decoder.reserveFor(units);
  if (!bigEndian) {
    decoder.add(source, units);
    return true;
  }
  std::wstring piece;
  for (size_t start = 0; start < units && !decoder.full(); start += PIECE) {
    piece.assign(source + start, std::min(PIECE, units - start));
    swapByteOrder(piece.data(), piece.size());
    decoder.add(piece.data(), piece.size());
  }
  return true;
}

bool decodeCodePage(Decoder& decoder, const unsigned char* bytes, size_t size, unsigned codePage) {
  // MultiByteToWideChar fails on a zero count, which would make an empty file unconvertible.
  if (size == 0) return true;
  const auto* chars = reinterpret_cast<const char*>(bytes);
  if (!convertsInPieces(codePage)) {
    std::optional<std::wstring> whole = toWide(chars, static_cast<int>(size), codePage);
    if (!whole) return false;
    decoder.reserveFor(whole->size());
    decoder.add(whole->data(), whole->size());
    return true;
  }
  // Each byte gives at most one unit in these code pages.
  decoder.reserveFor(size);
  std::wstring piece(2 * PIECE + 4, L'\0');
  for (size_t start = 0; start < size && !decoder.full();) {
    size_t end = std::min(size, start + PIECE);
    if (codePage == CODE_PAGE_UTF8) end = utf8PieceEnd(bytes, start, end, size);
    // Flag 0 lets malformed UTF-8 through as U+FFFD, so a damaged file still decodes and only a
    // failed call ends the work.
    const int units = MultiByteToWideChar(codePage, 0, chars + start, static_cast<int>(end - start),
                                          piece.data(), static_cast<int>(piece.size()));
    if (units <= 0) return false;
    decoder.add(piece.data(), static_cast<size_t>(units));
    start = end;
  }
  return true;
}

// Encoded pieces are appended to the file's bytes.
struct Encoder {
  LineBreakWriter writer;
  std::wstring piece;  // one piece of text in the target's line breaks
  std::string bytes;
};

void encodeUtf16(Encoder& encoder, const std::wstring& text, int encoding) {
  const bool bigEndian = isBigEndian(encoding);
  auto addUnits = [&](std::wstring& units) {
    if (bigEndian) swapByteOrder(units.data(), units.size());
    encoder.bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    units.clear();
  };
  encoder.bytes.reserve(static_cast<size_t>(text.size() * 2.15) + 16);
  // Added as an ordinary unit, so the big-endian swap turns the mark around too. An empty text
  // with a little-endian mark gives FF FE 00 00, the last two bytes from the zero unit below.
  if (encoding == ENCODING_UTF16LE_BOM || encoding == ENCODING_UTF16BE_BOM) encoder.piece = L"\xFEFF";
  // Cutting a surrogate pair does no harm here, as units are copied and not converted.
  for (size_t start = 0; start < text.size(); start += PIECE) {
    appendConverted(encoder.writer, text.data() + start, std::min(PIECE, text.size() - start), encoder.piece);
    addUnits(encoder.piece);
  }
  finishConverted(encoder.writer, encoder.piece);
  encoder.piece += L'\0';
  addUnits(encoder.piece);
}

// A piece must not end between the two halves of a surrogate pair.
size_t textPieceEnd(const std::wstring& text, size_t start) {
  size_t end = std::min(text.size(), start + PIECE);
  // If text[65535] is a high surrogate, the first piece ends at 65535 and the pair starts the
  // next; converted apart, each half would become a replacement character.
  if (end < text.size() && end > start + 1 && IS_HIGH_SURROGATE(text[end - 1])) --end;
  return end;
}

bool addEncoded(Encoder& encoder, unsigned codePage, size_t maxBytesPerUnit) {
  // The writer may leave nothing to convert, and WideCharToMultiByte fails on a zero count.
  if (encoder.piece.empty()) return true;
  const size_t at = encoder.bytes.size();
  // Counted on the piece, whose line breaks are already converted: 65536 units of UTF-8 get 65536
  // * 3 + 16 = 196624 bytes.
  const size_t room = encoder.piece.size() * maxBytesPerUnit + 16;
  if (encoder.bytes.capacity() < at + room) encoder.bytes.reserve((at + room) * 3 / 2);
  int written = 0;
  encoder.bytes.resize_and_overwrite(at + room, [&](char* begin, size_t) {
    written = WideCharToMultiByte(codePage, 0, encoder.piece.data(), static_cast<int>(encoder.piece.size()),
                                  begin + at, static_cast<int>(room), nullptr, nullptr);
    // Cuts the string to the bytes written; on failure the earlier bytes stay and the caller gives
    // up.
    return at + std::max(written, 0);
  });
  encoder.piece.clear();
  return written > 0;
}

bool encodeCodePage(Encoder& encoder, const std::wstring& text, int encoding) {
  const unsigned codePage = codePageOf(encoding);
  if (encoding == ENCODING_UTF8_BOM) encoder.bytes = UTF8_MARK;
  if (!convertsInPieces(codePage)) {
    std::wstring converted = convertLineEndings(text, encoder.writer.target);
    if (converted.empty()) return true;
    std::optional<std::string> bytes =
        fromWide(converted.c_str(), static_cast<int>(converted.size()), codePage);
    if (!bytes) return false;
    encoder.bytes += *bytes;
    return true;
  }
  // Three bytes per unit are enough for UTF-8, since a four-byte character takes two units.
  const size_t maxBytesPerUnit = codePage == CODE_PAGE_UTF8 ? 3 : 2;
  encoder.bytes.reserve(encoder.bytes.size() + text.size() + text.size() / 4 + 16);
  for (size_t start = 0; start < text.size();) {
    const size_t end = textPieceEnd(text, start);
    appendConverted(encoder.writer, text.data() + start, end - start, encoder.piece);
    if (!addEncoded(encoder, codePage, maxBytesPerUnit)) return false;
    start = end;
  }
  finishConverted(encoder.writer, encoder.piece);
  return addEncoded(encoder, codePage, maxBytesPerUnit);
}

}  // namespace

DecodedDocument decodeDocument(const unsigned char* bytes, size_t size, std::optional<int> encoding,
                               size_t maxUnits) {
  const int used = encoding ? *encoding : detectEncoding(bytes, size);
  const size_t skip = startsWith(bytes, size, markOf(used)) ? std::strlen(markOf(used)) : 0;
  Decoder decoder;
  decoder.writer.target = LINE_ENDING_CRLF;
  decoder.maxUnits = maxUnits;
  const bool converted = isUtf16(used) ? decodeUtf16(decoder, bytes + skip, size - skip, isBigEndian(used))
                                       : decodeCodePage(decoder, bytes + skip, size - skip, codePageOf(used));
  if (!converted) return failure(DecodeStatus::UNCONVERTIBLE);
  const bool droppedLastByte = isUtf16(used) && (size - skip) % 2 != 0;
  if (decoder.writer.sawNul) return failure(DecodeStatus::CONTAINS_NUL);
  DecodedDocument document;
  document.lineEnding = finishConverted(decoder.writer, decoder.text);
  if (decoder.text.size() > maxUnits) return failure(DecodeStatus::TOO_LARGE);
  document.encoding = used;
  document.droppedLastByte = droppedLastByte;
  document.text = std::move(decoder.text);
  return document;
}

std::optional<std::string> encodeDocument(const std::wstring& text, int lineEnding, int encoding) {
  Encoder encoder;
  encoder.writer.target = lineEnding;
  if (isUtf16(encoding)) {
    encodeUtf16(encoder, text, encoding);
    return std::move(encoder.bytes);
  }
  if (!encodeCodePage(encoder, text, encoding)) return std::nullopt;
  return std::move(encoder.bytes);
}
