#include "search/matcher_text.h"

#include <windows.h>

#include <vector>

namespace {

constexpr short UNKNOWN = -1;
constexpr short NO_ONE_BYTE_FORM = -2;

// The units' one-byte forms, looked up once per unit value and call.
class OneByteForms {
 public:
  OneByteForms() : forms_(0x10000, UNKNOWN) {}

  // The byte, or NO_ONE_BYTE_FORM.
  short of(wchar_t unit) {
    short& form = forms_[static_cast<unsigned short>(unit)];
    if (form == UNKNOWN) form = lookUp(unit);
    return form;
  }

 private:
  static short lookUp(wchar_t unit) {
    char bytes[8];
    BOOL usedDefault = FALSE;
    // No best fit: a character must not turn into a different one.
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes,
                                nullptr, &usedDefault);
    if (n == 0) {
      // Code pages such as UTF-8 take no flags; only their ASCII is one byte.
      n = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
      if (n == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80) n = 0;
    }
    if (n != 1 || usedDefault) return NO_ONE_BYTE_FORM;
    return static_cast<unsigned char>(bytes[0]);
  }

  std::vector<short> forms_;
};

}  // namespace

std::string toMatcherBytes(std::wstring_view text) {
  OneByteForms forms;
  std::string bytes(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    short form = forms.of(text[i]);
    bytes[i] = form >= 0 ? static_cast<char>(form) : MATCHER_STAND_IN;
  }
  return bytes;
}

std::string toMatcherPattern(std::wstring_view pattern) {
  OneByteForms forms;
  std::string bytes;
  bytes.reserve(pattern.size());
  bool escaping = false;  // an odd run of backslashes precedes this unit
  for (wchar_t unit : pattern) {
    short form = forms.of(unit);
    if (form >= 0) {
      bytes += static_cast<char>(form);
      escaping = form == '\\' && !escaping;
    } else {
      // A preceding backslash already opens the escape.
      bytes += escaping ? "x00" : "\\x00";
      escaping = false;
    }
  }
  return bytes;
}
