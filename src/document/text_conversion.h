// Conversions between code pages and UTF-16, and exact comparison.
#pragma once
#include <optional>
#include <string>

// Bytes in a code page to UTF-16. A count of 0 or less measures a zero-terminated
// input. Empty input and failed conversions give no value.
std::optional<std::wstring> toWide(const char* bytes, int count, unsigned codePage);
// UTF-16 to bytes in a code page, optionally behind the UTF-8 mark EF BB BF.
// A length of 0 or less measures up to the terminator.
std::optional<std::string> fromWide(const wchar_t* text, int length, unsigned codePage,
                                    bool utf8Mark = false);
// 0 when equal, else the difference of the first differing units (unsigned),
// or of the lengths when one is a prefix of the other.
int compareWide(const wchar_t* a, const wchar_t* b);
// Exchanges the two bytes of each of the count code units, in place.
void swapByteOrder(wchar_t* units, size_t count);
