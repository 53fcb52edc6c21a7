#include "search/matcher_text.h"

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
bool asciiIsItself() {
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
  SubjectBytes() : bytes_(0x10000, UNKNOWN), asciiIsItself_(asciiIsItself()) {}

  char of(wchar_t unit) {
    if (asciiIsItself_ && unit < 0x80) return static_cast<char>(unit);
    short& byte = bytes_[static_cast<unsigned short>(unit)];
    if (byte == UNKNOWN) byte = static_cast<unsigned char>(oneByteForm(unit).value_or(MATCHER_STAND_IN));
    return static_cast<char>(byte);
  }

 private:
  static constexpr short UNKNOWN = -1;
  std::vector<short> bytes_;
  bool asciiIsItself_;
};

}  // namespace

std::string toMatcherBytes(std::wstring_view text) {
  SubjectBytes forms;
  std::string bytes(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = forms.of(text[i]);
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
