#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <random>
#include <string>

#include "document/encoding_detection.h"
#include "document/encoding_table.h"
#include "document/line_endings.h"
#include "document/text_conversion.h"

namespace {

int detect(const std::string& bytes) {
  return detectEncoding(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(DetectEncoding, OrderOfTestsDecides) {
  struct Case {
    const char* what;
    std::string bytes;
    int expected;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" "abc", -1},
      {"UTF-16LE mark", "\xFF\xFE" "a\0", -3},
      {"UTF-16BE mark", "\xFE\xFF\0a", -5},
      {"UTF-16LE without mark", std::string("h\0i\0j\0", 6), -2},
      {"UTF-16BE without mark", std::string("\0h\0i\0j", 6), -4},
      {"UTF-16LE of one unit, as saved here", std::string("x\0\0\0", 4), -2},
      {"UTF-16LE, five bytes", std::string("a\0b\0c", 5), -2},
      {"zero first byte", std::string("\0a", 2) + "bcdef", 0},
      {"plain ASCII", "hello, world\r\n", 0},
      {"two-byte sequence", "caf\xC3\xA9", 65001},
      {"four-byte sequence", "x\xF0\x9F\x98\x80", 65001},
      {"0x85 after a valid sequence", "caf\xC3\xA9 \x85", 850},
      {"0x85 as a continuation", "\xC3\x85", 65001},
      {"0x81 first", "\x81", 850},
      {"0x90 first", "\x90", 850},
      {"0xA4", "price \xA4", 28605},
      {"0xA4 after a valid sequence", "\xC3\xA9\xA4", 28605},
      {"continuation where a character starts", "a\xBF", 0},
      {"0x80", "\x80", 0},
      {"byte above 0xF7", "\xF8\x80\x80\x80", 0},
      {"incomplete three-byte sequence", "\xE9" "a", 0},
      {"sequence cut by the end of the data", "ab\xF0\x9F\x98", 0},
      {"lead byte as the last byte", "ab\xC3", 0},
      {"the walk stops at a zero byte", std::string("ab\0\xC3\xA9", 5), 0},
      // Only well-formed UTF-8 is UTF-8; the rest falls through to ANSI.
      {"overlong two-byte form", "ab\xC0\xAF", 0},
      {"overlong C1 lead", "\xC1\xBF", 0},
      {"overlong three-byte form", "\xE0\x80\xAF", 0},
      {"overlong four-byte form", "\xF0\x80\x80\xAF", 0},
      {"a surrogate", "x\xED\xA0\x80", 0},
      {"above U+10FFFF after F4", "\xF4\x90\x80\x80", 0},
      {"above U+10FFFF by its lead", "\xF5\x80\x80\x80", 0},
      {"ill-formed after a valid sequence", "\xC3\xA9\xED\xBF\xBF", 0},
      {"the last before the surrogates", "\xED\x9F\xBF", 65001},
      {"the first after two bytes", "\xE0\xA0\x80", 65001},
      {"the first of four bytes", "\xF0\x90\x80\x80", 65001},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 65001},
  };
  for (const Case& c : cases) EXPECT_EQ(detect(c.bytes), c.expected) << c.what;
}

TEST(DetectEncoding, ShortFilesAreNotTakenForUtf16) {
  // Bytes past the data count as zero, yet a file needs a whole code unit to
  // be UTF-16: an empty or one-byte file would otherwise decode to nothing.
  EXPECT_EQ(detect(""), 0);
  EXPECT_EQ(detect("x"), 0);
  EXPECT_EQ(detect("\xC3"), 0);
  EXPECT_EQ(detect(std::string("\0", 1)), 0);
  EXPECT_EQ(detect(std::string("x\0", 2)), -2);
}

TEST(DetectEncoding, NeverReadsPastTheData) {
  // The data sits at the very end of a committed page; the next page is not
  // readable, so a look beyond the data would fault.
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const DWORD page = system.dwPageSize;
  auto* block = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(block, nullptr);
  ASSERT_NE(VirtualAlloc(block, page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  const std::string samples[] = {"a", "ab\xC3", "\xF0\x9F", "abcdefg"};
  for (const std::string& sample : samples) {
    unsigned char* data = block + page - sample.size();
    memcpy(data, sample.data(), sample.size());
    detectEncoding(data, sample.size());
  }
  unsigned char* end = block + page;
  EXPECT_EQ(detectEncoding(end, 0), 0);
  VirtualFree(block, 0, MEM_RELEASE);
}

// The walk over the bytes, one at a time, as plainly as it can be written:
// each character decoded to its value, which must be its shortest form, no
// surrogate and at most U+10FFFF.
int walkOneByteAtATime(const std::string& bytes) {
  auto at = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
  bool sawSequence = false;
  for (size_t i = 0;;) {
    const unsigned c = at(i);
    if (c == 0) return sawSequence ? 65001 : 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x81 && c <= 0x90) return 850;
    if (c == 0xA4) return 28605;
    const int following = c >= 0xC0 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF7 ? 3 : 0;
    if (following == 0) return 0;
    unsigned value = c & (0x3F >> following);
    for (int k = 1; k <= following; ++k) {
      if ((at(i + k) & 0xC0) != 0x80) return 0;
      value = value << 6 | (at(i + k) & 0x3F);
    }
    const unsigned shortest[] = {0, 0x80, 0x800, 0x10000};
    if (value < shortest[following] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
    sawSequence = true;
    i += following + 1;
  }
}

// Long files are checked many bytes at a time; whatever lies where, the
// verdict must be the one of the plain walk.
TEST(DetectEncoding, AgreesWithTheWalkOneByteAtATime) {
  const char* pieces[] = {
      "a", "b", " ", "\r\n",
      // well-formed, at the edges of the second byte's ranges too
      "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xED\x9F\xBF", "\xE0\xA0\x80", "\xF4\x8F\xBF\xBF",
      "\xF0\x90\x80\x80",
      // anything else
      "\xC3", "\xE6\x97", "\xBF", "\x85", "\xA4", "\xF8", "\xC0\xAF", "\xE0\x9F\xBF", "\xED\xA0\x80",
      "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80"};
  const int wellFormed = 7, others = 11;
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = "ab";  // never a mark or UTF-16
    const int count = 1 + random() % 40;
    for (int i = 0; i < count; ++i) {
      // Mostly well-formed text, so the odd byte falls anywhere in a long file.
      const unsigned pick = random() % 100;
      bytes += pick < 60 ? pieces[pick % 4]
               : pick < 95 ? pieces[4 + pick % wellFormed]
                           : pieces[4 + wellFormed + random() % others];
      if (pick == 99 && round % 4 == 0) bytes += '\0';
    }
    ASSERT_EQ(detect(bytes), walkOneByteAtATime(bytes)) << round;
  }
}

TEST(LineEndings, ConvertAndDetect) {
  struct Case {
    std::wstring input;
    int target;
    std::wstring expected;
    int detected;
  } cases[] = {
      {L"a\rb\nc\r\n", LINE_ENDING_LF, L"a\nb\nc\n", LINE_ENDING_CR},
      {L"a\r\nb\rc\n", LINE_ENDING_CR, L"a\rb\rc\r", LINE_ENDING_CRLF},
      {L"a\nb", LINE_ENDING_CRLF, L"a\r\nb", LINE_ENDING_LF},
      {L"\r\r\n\n", LINE_ENDING_CRLF, L"\r\n\r\n\r\n", LINE_ENDING_CR},
      {L"x\r", LINE_ENDING_LF, L"x\n", LINE_ENDING_CR},
      {L"no break", LINE_ENDING_LF, L"no break", LINE_ENDING_CRLF},
      {L"", LINE_ENDING_LF, L"", LINE_ENDING_CRLF},
      {L"one\r\ntwo", 7, L"one\r\ntwo", LINE_ENDING_CRLF},   // unknown target: CR LF
      {L"one\ntwo\r", -1, L"one\r\ntwo\r\n", LINE_ENDING_LF},
  };
  for (const Case& c : cases) {
    int detected = -9;
    EXPECT_EQ(convertLineEndings(c.input, c.target, &detected), c.expected) << c.input.size();
    EXPECT_EQ(detected, c.detected) << c.input.size();
  }
}

// Every break of the text in the target's form, a unit at a time.
std::wstring convertOneUnitAtATime(const std::wstring& text, int target) {
  const std::wstring lineBreak = target == LINE_ENDING_LF ? L"\n" : target == LINE_ENDING_CR ? L"\r" : L"\r\n";
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    out += text[i] == L'\r' || text[i] == L'\n' ? lineBreak : std::wstring(1, text[i]);
  }
  return out;
}

// Runs of ordinary units are copied many at a time; breaks, NULs and units
// above 0x7FFF (which must not pass for small ones) fall anywhere in them.
TEST(LineEndings, AgreeWithTheConversionOneUnitAtATime) {
  const wchar_t alphabet[] = {L'a', L'b', L' ', L'\r', L'\n', L'\0', L'\t', 0x0E, 0x800D, 0xFFFF, 0x65E5};
  std::mt19937 random(5);
  for (int round = 0; round < 5000; ++round) {
    std::wstring text(random() % 60, L'x');
    for (wchar_t& unit : text) unit = alphabet[random() % 3 == 0 ? random() % std::size(alphabet) : random() % 3];
    for (int target : {LINE_ENDING_CRLF, LINE_ENDING_LF, LINE_ENDING_CR})
      ASSERT_EQ(convertLineEndings(text, target), convertOneUnitAtATime(text, target)) << round << " " << target;
  }
}

TEST(LineEndings, LongTextGrowsPastTheFirstGuess) {
  std::wstring input(10000, L'\n');
  std::wstring output = convertLineEndings(input, LINE_ENDING_CRLF);
  ASSERT_EQ(output.size(), 20000u);
  EXPECT_EQ(output.find_first_not_of(L"\r\n"), std::wstring::npos);
  EXPECT_EQ(output.substr(0, 4), L"\r\n\r\n");
}

TEST(TextConversion, ToWideAndFromWide) {
  EXPECT_FALSE(toWide("", 0, CP_UTF8).has_value()) << "empty input gives nothing";
  EXPECT_EQ(toWide("caf\xC3\xA9", 0, CP_UTF8).value(), L"caf\u00e9") << "a count of 0 measures";
  EXPECT_EQ(toWide("abcdef", 3, CP_UTF8).value(), L"abc");
  EXPECT_EQ(toWide("\xE9", 1, 1252).value(), L"\u00e9");
  EXPECT_FALSE(toWide("abc", 3, 12345).has_value()) << "an unsupported code page";
  EXPECT_FALSE(fromWide(L"", 0, CP_UTF8).has_value());
  EXPECT_EQ(fromWide(L"ab", 0, CP_UTF8, true).value(), "\xEF\xBB\xBF" "ab");
  EXPECT_EQ(fromWide(L"\u20ac", 1, CP_UTF8).value(), "\xE2\x82\xAC");
  EXPECT_EQ(fromWide(L"\u20ac", 1, 28605).value(), "\xA4");
  EXPECT_FALSE(fromWide(L"abc", 3, 12345).has_value());
}

TEST(TextConversion, SwapByteOrder) {
  std::wstring units = L"\x1234\xFF00\x0061";
  swapByteOrder(units.data(), 2);
  EXPECT_EQ(units, std::wstring(L"\x3412\x00FF\x0061"));
}

TEST(TextConversion, CompareWide) {
  EXPECT_EQ(compareWide(L"abc", L"abc"), 0);
  EXPECT_EQ(compareWide(L"C:\\a", L"c:\\a"), L'C' - L'c');
  EXPECT_GT(compareWide(L"\xFFFF", L"a"), 0) << "units compare unsigned";
  EXPECT_EQ(compareWide(L"ab", L"abcd"), -2);
  EXPECT_EQ(compareWide(L"abcd", L"ab"), 2);
}

TEST(EncodingTable, RowsAndLookUp) {
  for (int row = 0; row < ENCODING_ROWS; ++row) {
    EXPECT_EQ(encodingTable[row].menuId, 1210 + row);
    EXPECT_EQ(encodingRowOf(encodingTable[row].value), row);
  }
  EXPECT_EQ(encodingRowOf(1252), -1);
  EXPECT_EQ(encodingRowOf(-6), -1);
}

}  // namespace
