#include "script/unseen_characters.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "resources/messages.h"
#include "script/script_text.h"

namespace {

// The most characters a refusal names.
constexpr int NAMED_CHARACTERS = 10;

// UNKNOWN must stay first: the static table in ansiCarries starts zeroed, and zero has to mean not
// asked yet.
enum class Carried : unsigned char { UNKNOWN, EXACT, LOST };

// Whether the ANSI code page gives this unit back as itself. A best-fit
// look-alike or the default character comes back as another unit. Asked once
// per unit value.
bool ansiCarries(wchar_t unit) {
  static Carried known[0x10000];
  Carried& carried = known[static_cast<unsigned short>(unit)];
  if (carried == Carried::UNKNOWN) {
    char bytes[8];
    wchar_t back[4];
    // Flags 0 let a look-alike or the default character through, so only the way back shows the
    // loss: a unit turned into '?' returns as U+003F and counts as LOST.
    const int length = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
    const int units = length > 0 ? MultiByteToWideChar(CP_ACP, 0, bytes, length, back, 4) : 0;
    carried = units == 1 && back[0] == unit ? Carried::EXACT : Carried::LOST;
  }
  return carried == Carried::EXACT;
}

// Whether script text carries the character of units (one unit, or a
// surrogate pair).
bool carries(const wchar_t* units, size_t count, bool utf8) {
  // A pair needs UTF-8, as the script encoding or as the ANSI code page itself; ansiCarries can
  // judge single units only.
  if (count == 2) return utf8 || GetACP() == CP_UTF8;
  const wchar_t unit = units[0];
  if (unit < 0x80) return true;
  if (IS_HIGH_SURROGATE(unit) || IS_LOW_SURROGATE(unit)) return false;  // half of a pair, alone
  return utf8 || ansiCarries(unit);
}

// "U+041F U+4E16 U+1F600": the different characters in the ranges of units, in order.
std::string characterNames(std::wstring_view units, const std::vector<UnitRange>& ranges) {
  std::vector<unsigned> named;
  bool more = false;
  for (UnitRange range : ranges)
    for (int i = range.start; i < range.end && i < static_cast<int>(units.size()); ++i) {
      // A pair makes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The
      // second half is looked for inside the range only.
      unsigned code = static_cast<unsigned short>(units[i]);
      if (IS_HIGH_SURROGATE(units[i]) && i + 1 < range.end && IS_LOW_SURROGATE(units[i + 1]))
        code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<unsigned short>(units[++i]) - 0xDC00);
      if (std::find(named.begin(), named.end(), code) != named.end()) continue;
      // An eleventh different character is not named; it only makes the list end in " ...".
      if (named.size() == NAMED_CHARACTERS) more = true;
      else named.push_back(code);
    }
  std::string names;
  for (unsigned code : named) {
    char name[16];
    std::snprintf(name, sizeof name, "%sU+%04X", names.empty() ? "" : " ", code);
    names += name;
  }
  return more ? names + " ..." : names;
}

}  // namespace

// On lines of their own, so that the error window shows every part.
std::string unseenRefusal(std::wstring_view units, const std::vector<UnitRange>& ranges) {
  const std::string names = characterNames(units, ranges);
  return UNSEEN_REFUSED + (scriptsUseUtf8() ? unseenSurrogatesText(names) : unseenAnsiText(names));
}

std::vector<UnitRange> unseenRanges(const wchar_t* units, size_t length, int offset) {
  const bool utf8 = scriptsUseUtf8();
  std::vector<UnitRange> ranges;
  for (size_t i = 0; i < length;) {
    const bool pair = IS_HIGH_SURROGATE(units[i]) && i + 1 < length && IS_LOW_SURROGATE(units[i + 1]);
    const int count = pair ? 2 : 1;
    if (!carries(units + i, count, utf8)) {
      const int start = offset + static_cast<int>(i);
      // Neighbouring losses share a range: with offset 10, lost units at i = 3 and 4 give {13,15}.
      if (!ranges.empty() && ranges.back().end == start)
        ranges.back().end += count;
      else
        ranges.push_back({start, start + count});
    }
    i += count;
  }
  return ranges;
}
