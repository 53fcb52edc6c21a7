/*
 * Converts text between code pages and UTF-16, and compares or byte-swaps UTF-16 units. Both
 * conversions call the system twice, first without a buffer to learn the size, then to fill a
 * string of that size; 0 from either call gives no value.
 */
#include "document/text_conversion.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

std::optional<std::wstring> toWide(const char* bytes, int count, unsigned codePage) {
  if (count <= 0) count = static_cast<int>(std::strlen(bytes));
  if (count <= 0) return std::nullopt;
  int n = MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring text(n, L'\0');
  int written = MultiByteToWideChar(codePage, 0, bytes, count, text.data(), n);
  if (written <= 0) return std::nullopt;
  text.resize(written);
  return text;
}

std::optional<std::string> fromWide(const wchar_t* text, int length, unsigned codePage,
                                    bool utf8Mark) {
  if (length <= 0) length = static_cast<int>(std::wcslen(text));
  if (length <= 0) return std::nullopt;
  int n = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  // The mark's 3 bytes come first: 5 converted bytes make a string of 8, filled from offset 3.
  const size_t mark = utf8Mark ? 3 : 0;
  std::string bytes(mark + n, '\0');
  if (utf8Mark) bytes.replace(0, 3, "\xEF\xBB\xBF");
  int written = WideCharToMultiByte(codePage, 0, text, length, bytes.data() + mark, n, nullptr, nullptr);
  if (written <= 0) return std::nullopt;
  bytes.resize(mark + written);
  return bytes;
}

int compareWide(const wchar_t* a, const wchar_t* b) {
  size_t i = 0;
  while (a[i] && a[i] == b[i]) ++i;
  // One text has ended, so the remaining lengths decide: "ab" against "abcd" gives 0 - 2 = -2.
  if (!a[i] || !b[i])
    return static_cast<int>(std::wcslen(a + i)) - static_cast<int>(std::wcslen(b + i));
  return static_cast<int>(static_cast<unsigned short>(a[i])) -
         static_cast<int>(static_cast<unsigned short>(b[i]));
}

void swapByteOrder(wchar_t* units, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const auto unit = static_cast<unsigned short>(units[i]);
    // The cast drops what the shift pushed above 16 bits: 0x1234 gives 0x12 | 0x123400, cut to
    // 0x3412.
    units[i] = static_cast<wchar_t>((unit >> 8) | (unit << 8));
  }
}
