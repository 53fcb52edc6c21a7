/*
 * Checks that file bytes decode to text with CR LF breaks, along with the encoding and line ending
 * they were read with, and that text encodes to exact bytes. Tables of cases go through decode()
 * or straight to encodeDocument(), and a last test compares long texts with conversions made in
 * one go. Encodings are numbers: 0 is ANSI, positive values are code pages, -1 is UTF-8 with a
 * mark, -2 and -3 are UTF-16LE without and with one, -4 and -5 the same for UTF-16BE.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/document_codec.h"
#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "document/text_conversion.h"

namespace {

constexpr size_t NO_LIMIT = 1u << 30;

// The eight zero bytes lie behind the data but are not counted in the size passed on, so they must
// not show up in the result.
DecodedDocument decode(const std::string& bytes, std::optional<int> encoding = std::nullopt,
                       size_t limit = NO_LIMIT) {
  std::string padded = bytes + std::string(8, '\0');
  return decodeDocument(reinterpret_cast<const unsigned char*>(padded.data()), bytes.size(), encoding, limit);
}

// The size is needed because a string built from the pointer alone would end at the first zero
// byte.
std::string bytesOf(const char* text, size_t size) { return std::string(text, size); }

// UTF-16 output ends with a zero unit, even for empty text; the other encodings add none. So "ab"
// as -3 takes 2 bytes of mark, 4 of text and 2 of zeros, 8 in all.
TEST(EncodeDocument, ByteLayouts) {
  struct Case {
    const wchar_t* text;
    int encoding;
    // Some literals are split after a hex escape because \x takes in every hex digit that follows:
    // the "a" of "ab" would become part of the escape.
    std::string bytes;
  } cases[] = {
      {L"ab", -3, bytesOf("\xFF\xFE" "a\0b\0\0\0", 8)},
      {L"ab", -5, bytesOf("\xFE\xFF\0a\0b\0\0", 8)},
      {L"ab", -2, bytesOf("a\0b\0\0\0", 6)},
      {L"ab", -4, bytesOf("\0a\0b\0\0", 6)},
      {L"ab", -1, "\xEF\xBB\xBF" "ab"},
      {L"ab", 0, "ab"},
      {L"\u00e9", 65001, "\xC3\xA9"},
      {L"\u00e9", 850, "\x82"},
      {L"", 0, ""},
      {L"", 65001, ""},
      {L"", -1, "\xEF\xBB\xBF"},
      {L"", -2, bytesOf("\0\0", 2)},
      {L"", -3, bytesOf("\xFF\xFE\0\0", 4)},
      {L"", -5, bytesOf("\xFE\xFF\0\0", 4)},
  };
  for (const Case& c : cases) {
    std::optional<std::string> bytes = encodeDocument(c.text, LINE_ENDING_CRLF, c.encoding);
    ASSERT_TRUE(bytes.has_value()) << c.encoding;
    EXPECT_EQ(*bytes, c.bytes) << c.encoding << " " << c.text;
  }
  EXPECT_FALSE(encodeDocument(L"abc", LINE_ENDING_CRLF, 12345).has_value()) << "an unsupported code page";
}

TEST(DecodeDocument, EncodingsLineEndingsAndMarks) {
  struct Case {
    const char* what;
    std::string bytes;
    // Without a value the encoding is detected. A value wins even over a mark: FF FE read as 0
    // becomes two characters. It is also what the result reports, whether or not the file has the
    // mark.
    std::optional<int> chosen;
    // One zero unit at the end of UTF-16 is dropped: the 12-byte case holds a mark, four units and
    // the zero, and gives four units. A byte that does not fill a unit is lost too, so one byte
    // read as -2 gives empty text and still OK.
    std::wstring text;
    int encoding;
    int lineEnding;
  } cases[] = {
      {"detected UTF-8, LF", "caf\xC3\xA9\nx", std::nullopt, L"caf\u00e9\r\nx", 65001, LINE_ENDING_LF},
      {"UTF-8 mark skipped", "\xEF\xBB\xBF" "a\rb", std::nullopt, L"a\r\nb", -1, LINE_ENDING_CR},
      {"own UTF-16LE file with its zero unit", bytesOf("\xFF\xFE" "a\0\r\0\n\0b\0\0\0", 12), std::nullopt,
       L"a\r\nb", -3, LINE_ENDING_CRLF},
      {"UTF-16BE with mark", bytesOf("\xFE\xFF\0a\0\n\0b", 8), std::nullopt, L"a\r\nb", -5, LINE_ENDING_LF},
      {"UTF-16BE without mark", bytesOf("\0h\0i\0j", 6), std::nullopt, L"hij", -4, LINE_ENDING_CRLF},
      {"odd-length UTF-16 loses its last byte", bytesOf("a\0b\0c", 5), std::nullopt, L"ab", -2, 0},
      {"empty file", "", std::nullopt, L"", 0, LINE_ENDING_CRLF},
      {"only a mark", "\xFF\xFE", std::nullopt, L"", -3, LINE_ENDING_CRLF},
      {"one byte", "x", std::nullopt, L"x", 0, LINE_ENDING_CRLF},
      {"FF FE read as ANSI when ANSI is chosen", "\xFF\xFE" "ab", 0, L"\u00ff\u00fe" "ab", 0, 0},
      {"chosen code page", "\x82", 850, L"\u00e9", 850, 0},
      {"chosen UTF-8 with mark, file without one", "abc\xC3\xA9", -1, L"abc\u00e9", -1, 0},
      {"chosen UTF-16LE with mark, file without one", bytesOf("a\0b\0", 4), -3, L"ab", -3, 0},
      {"chosen UTF-16 on a one-byte file", "x", -2, L"", -2, 0},
  };
  for (const Case& c : cases) {
    DecodedDocument document = decode(c.bytes, c.chosen);
    EXPECT_EQ(document.status, DecodeStatus::OK) << c.what;
    EXPECT_EQ(document.text, c.text) << c.what;
    EXPECT_EQ(document.encoding, c.encoding) << c.what;
    EXPECT_EQ(document.lineEnding, c.lineEnding) << c.what;
  }
}

TEST(DecodeDocument, RefusesWhatTheEditorCannotHoldWhole) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<int> chosen;
    // Counts the text after its breaks have become CR LF: "a\nb" is three bytes but four units,
    // too long for a limit of 3. The limit itself is still allowed.
    size_t limit;
    // Only one zero unit at the end of UTF-16 passes as a terminator; with two, the first counts
    // as a NUL in the text.
    DecodeStatus status;
  } cases[] = {
      {"NUL inside ANSI text", bytesOf("ab\0cd", 5), 1252, NO_LIMIT, DecodeStatus::CONTAINS_NUL},
      {"zero first byte", bytesOf("\0abcdef", 7), std::nullopt, NO_LIMIT, DecodeStatus::CONTAINS_NUL},
      {"NUL inside UTF-16", bytesOf("a\0\0\0b\0", 6), std::nullopt, NO_LIMIT, DecodeStatus::CONTAINS_NUL},
      {"two zero units at the end", bytesOf("a\0b\0\0\0\0\0", 8), std::nullopt, NO_LIMIT,
       DecodeStatus::CONTAINS_NUL},
      {"unsupported code page", "abc", 12345, NO_LIMIT, DecodeStatus::UNCONVERTIBLE},
      {"longer than the limit", "abcd", std::nullopt, 3, DecodeStatus::TOO_LARGE},
      {"longer than the limit once breaks are CR LF", "a\nb", std::nullopt, 3, DecodeStatus::TOO_LARGE},
  };
  for (const Case& c : cases) {
    DecodedDocument document = decode(c.bytes, c.chosen, c.limit);
    EXPECT_EQ(document.status, c.status) << c.what;
    EXPECT_TRUE(document.text.empty()) << c.what;
  }
  EXPECT_EQ(decode("abc", std::nullopt, 3).status, DecodeStatus::OK) << "exactly at the limit";
}

}  // namespace

namespace {

// Long texts go through the conversions in pieces; whatever falls on a piece
// boundary must come out as a conversion of the whole text would give it.
TEST(Codec, PiecesGiveWhatTheWholeTextGives) {
  // Characters of three and four bytes, a CR LF pair, a lone CR, and a lead byte with no
  // continuation after it.
  const std::string insertions[] = {"\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\r\n", "\r", "\xC3\xA9\r\n\xC3"};
  for (const std::string& insertion : insertions) {
    // Slides the insertion across offset 65536 so that a boundary there falls before, inside and
    // after it. At 65534 the four-byte character has two bytes on either side.
    for (size_t at = 65530; at <= 65540; ++at) {
      // The closing CR tests a break with nothing after it to pair with.
      std::string bytes = std::string(at, 'a') + insertion + std::string(70000, 'b') + "\r";
      std::wstring expected = convertLineEndings(toWide(bytes.data(), static_cast<int>(bytes.size()), 65001).value(), 0);
      DecodedDocument document = decode(bytes, 65001);
      ASSERT_EQ(document.status, DecodeStatus::OK);
      EXPECT_EQ(document.text, expected) << "insertion of " << insertion.size() << " bytes at " << at;

      for (int lineEnding : {LINE_ENDING_CRLF, LINE_ENDING_LF}) {
        // The encoded bytes are compared with a conversion of the decoded text, not with the
        // input, since lone breaks and the stray lead byte need not come back as they were.
        std::wstring converted = convertLineEndings(document.text, lineEnding);
        std::string whole = fromWide(converted.c_str(), static_cast<int>(converted.size()), 65001).value();
        EXPECT_EQ(encodeDocument(document.text, lineEnding, 65001).value(), whole)
            << "insertion of " << insertion.size() << " bytes at " << at;
        // The appended zero is the unit that UTF-16 output ends with. It is counted in
        // units.size(), so the comparison covers it.
        std::wstring units = convertLineEndings(document.text, lineEnding) + L'\0';
        swapByteOrder(units.data(), units.size());
        EXPECT_EQ(encodeDocument(document.text, lineEnding, -4).value(),
                  std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2));
      }
    }
  }
}

}  // namespace
