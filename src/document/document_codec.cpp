#include "document/document_codec.h"

#include <cstring>

#include "document/encoding_detection.h"
#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "document/text_conversion.h"

namespace {

constexpr unsigned CODE_PAGE_UTF8 = 65001;
constexpr char UTF8_MARK[] = "\xEF\xBB\xBF";

bool startsWith(const unsigned char* bytes, size_t size, const char* mark) {
  const size_t length = std::strlen(mark);
  return size >= length && std::memcmp(bytes, mark, length) == 0;
}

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

std::optional<std::wstring> decodeUtf16(const unsigned char* bytes, size_t size, int encoding) {
  std::wstring text(size / 2, L'\0');
  std::memcpy(text.data(), bytes, text.size() * 2);
  if (isBigEndian(encoding)) swapByteOrder(text.data(), text.size());
  if (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

std::optional<std::wstring> decodeBytes(const unsigned char* bytes, size_t size, int encoding) {
  if (isUtf16(encoding)) return decodeUtf16(bytes, size, encoding);
  if (size == 0) return std::wstring();
  const unsigned codePage = encoding == ENCODING_UTF8_BOM ? CODE_PAGE_UTF8 : static_cast<unsigned>(encoding);
  return toWide(reinterpret_cast<const char*>(bytes), static_cast<int>(size), codePage);
}

std::string encodeUtf16(const std::wstring& text, int encoding) {
  std::wstring units;
  units.reserve(text.size() + 2);
  if (encoding == ENCODING_UTF16LE_BOM || encoding == ENCODING_UTF16BE_BOM) units += L'\xFEFF';
  units += text;
  units += L'\0';
  if (isBigEndian(encoding)) swapByteOrder(units.data(), units.size());
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

}  // namespace

DecodedDocument decodeDocument(const unsigned char* bytes, size_t size, std::optional<int> encoding,
                               size_t maxUnits) {
  DecodedDocument document;
  document.encoding = encoding ? *encoding : detectEncoding(bytes, size);
  const size_t skip = startsWith(bytes, size, markOf(document.encoding)) ? std::strlen(markOf(document.encoding)) : 0;
  std::optional<std::wstring> text = decodeBytes(bytes + skip, size - skip, document.encoding);
  if (!text) {
    document.status = DecodeStatus::unconvertible;
    return document;
  }
  if (text->find(L'\0') != std::wstring::npos) {
    document.status = DecodeStatus::containsNul;
    return document;
  }
  document.text = convertLineEndings(std::move(*text), LINE_ENDING_CRLF, &document.lineEnding);
  if (document.text.size() > maxUnits) {
    document.status = DecodeStatus::tooLarge;
    document.text.clear();
  }
  return document;
}

std::optional<std::string> encodeDocument(const std::wstring& text, int encoding) {
  if (isUtf16(encoding)) return encodeUtf16(text, encoding);
  if (text.empty()) return std::string(encoding == ENCODING_UTF8_BOM ? UTF8_MARK : "");
  if (encoding == ENCODING_UTF8_BOM)
    return fromWide(text.c_str(), static_cast<int>(text.size()), CODE_PAGE_UTF8, true);
  return fromWide(text.c_str(), static_cast<int>(text.size()), static_cast<unsigned>(encoding));
}
