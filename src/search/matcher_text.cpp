#include "search/matcher_text.h"

#include <emmintrin.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The unit's byte in the ANSI code page, when it has a one-byte form there
// that is that very character (no best fit: a character must not turn into
// a different one).
std::optional<char> oneByteForm(wchar_t unit) {
  char bytes[8];
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes,
                              nullptr, &usedDefault);
  if (n == 0) {
    // Code pages such as UTF-8 take no flags; only their ASCII is one byte.
    n = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
    if (n == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80) n = 0;
  }
  if (n != 1 || usedDefault) return std::nullopt;
  return bytes[0];
}

// Whether the code page writes every ASCII character as its own byte, so
// that those units need no look-up; one conversion call tells.
bool codePageKeepsAscii() {
  wchar_t ascii[127];
  char expected[127], bytes[127 * 4];
  for (int i = 0; i < 127; ++i) {
    ascii[i] = static_cast<wchar_t>(i + 1);
    expected[i] = static_cast<char>(i + 1);
  }
  int n = WideCharToMultiByte(CP_ACP, 0, ascii, 127, bytes, sizeof bytes, nullptr, nullptr);
  return n == 127 && std::equal(bytes, bytes + 127, expected);
}

// The subject bytes of units, each looked up once per call.
class SubjectBytes {
 public:
  SubjectBytes() : bytes_(0x10000, UNKNOWN), keepsAscii_(codePageKeepsAscii()) {}

  bool keepsAscii() const { return keepsAscii_; }

  char of(wchar_t unit) {
    if (keepsAscii_ && unit < 0x80) return static_cast<char>(unit);
    short& byte = bytes_[static_cast<unsigned short>(unit)];
    if (byte == UNKNOWN) byte = static_cast<unsigned char>(oneByteForm(unit).value_or(MATCHER_STAND_IN));
    return static_cast<char>(byte);
  }

 private:
  static constexpr short UNKNOWN = -1;
  std::vector<short> bytes_;
  bool keepsAscii_;
};

// Writes the units before the first one above ASCII as their bytes and
// returns how many it wrote; whole blocks of eight are stored.
size_t writeAsciiRun(const wchar_t* units, size_t count, char* to) {
  const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(block, block));
    const int wide = _mm_movemask_epi8(
        _mm_cmpeq_epi16(_mm_and_si128(block, highBits), _mm_setzero_si128())) ^ 0xFFFF;
    if (wide) return i + __builtin_ctz(wide) / 2;
  }
  for (; i < count && units[i] < 0x80; ++i) to[i] = static_cast<char>(units[i]);
  return i;
}

}  // namespace

std::string toMatcherBytes(std::wstring_view text) {
  SubjectBytes forms;
  std::string bytes;
  // Room for a last block of eight, left unfilled: every byte is written below.
  bytes.resize_and_overwrite(text.size() + 8, [&](char* to, size_t) {
    for (size_t i = 0; i < text.size();) {
      if (forms.keepsAscii()) i += writeAsciiRun(text.data() + i, text.size() - i, to + i);
      if (i < text.size()) {
        to[i] = forms.of(text[i]);
        ++i;
      }
    }
    return text.size();
  });
  return bytes;
}

std::string toMatcherPattern(std::wstring_view pattern) {
  std::string bytes;
  bytes.reserve(pattern.size());
  bool escaping = false;  // an odd run of backslashes precedes this unit
  for (wchar_t unit : pattern) {
    if (std::optional<char> byte = oneByteForm(unit)) {
      bytes += *byte;
      escaping = *byte == '\\' && !escaping;
    } else {
      // A preceding backslash already opens the escape.
      bytes += escaping ? "x00" : "\\x00";
      escaping = false;
    }
  }
  return bytes;
}
