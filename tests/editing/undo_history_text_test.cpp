// The undo history's compact texts must give back every unit exactly, find
// the same differences as the plain comparison, and take one byte a unit
// wherever a piece holds nothing above 0x100.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editing/text_difference.h"
#include "editing/undo_history_text.h"

namespace {

constexpr size_t PIECE = UNDO_PIECE_UNITS;

std::wstring repeated(const std::wstring& unit, size_t units) {
  std::wstring text;
  while (text.size() < units) text += unit;
  text.resize(units);
  return text;
}

// Random texts of long runs of one kind, so that some pieces are all single
// bytes and others not, with the units that pairs are made of in between.
class RandomTexts {
 public:
  std::wstring text(size_t most) {
    static const wchar_t* const runs[] = {L"x",    L"ab", L"\u00E9\u00FF", L"\u0100",     L"\u4E2D\u6587",
                                          L"\r\n", L"\r", L"\n",           L"\U0001F600", L"\U0001F601"};
    std::wstring text;
    const size_t size = pick(most);
    while (text.size() < size) {
      const std::wstring run = runs[pick(std::size(runs) - 1)];
      text += pick(2) == 0 ? repeated(run, 1 + pick(2 * PIECE)) : run;
    }
    return text;
  }
  // A few edits anywhere, pairs cut or not.
  std::wstring edited(std::wstring text) {
    for (int n = pick(3); n > 0; --n) {
      const size_t at = pick(text.size());
      const size_t removed = pick(std::min<size_t>(text.size() - at, pick(1) ? 8 : 3 * PIECE));
      text.replace(at, removed, this->text(pick(1) ? 4 : PIECE));
    }
    return text;
  }
  size_t pick(size_t most) { return std::uniform_int_distribution<size_t>(0, most)(random_); }

 private:
  std::mt19937 random_{917};
};

std::wstring middleOf(const std::wstring& text, SharedEnds ends) {
  return text.substr(ends.prefix, text.size() - ends.prefix - ends.suffix);
}

// One text edited again and again, as the history's whole text is: after
// each change it must hold exactly the new text and give back the old units,
// whether the new ones come as UTF-16 or as another compact text.
TEST(UndoText, EditedAgainAndAgainHoldsExactlyWhatAPlainTextWould) {
  RandomTexts random;
  std::wstring plain = random.text(4 * PIECE);
  UndoText text(plain);
  for (int round = 0; round < 300; ++round) {
    const std::wstring next = random.edited(plain);
    const SharedEnds ends = text.sharedEndsWith(next), expected = sharedEnds(plain, next);
    ASSERT_EQ(ends.prefix, expected.prefix) << "round " << round;
    ASSERT_EQ(ends.suffix, expected.suffix) << "round " << round;
    const UndoText lost =
        round % 2 ? text.replace(ends, UndoText(middleOf(next, ends))) : text.replace(ends, middleOf(next, ends));
    ASSERT_EQ(lost.size(), plain.size() - ends.prefix - ends.suffix) << "round " << round;
    ASSERT_TRUE(lost.units() == middleOf(plain, ends)) << "round " << round;
    plain = next;
    ASSERT_EQ(text.size(), plain.size()) << "round " << round;
    ASSERT_TRUE(text.units() == plain) << "round " << round;
    const size_t start = random.pick(plain.size()), count = random.pick(plain.size() - start);
    ASSERT_TRUE(text.units(start, count) == plain.substr(start, count)) << "round " << round;
  }
}

// Where pieces meet, a cut must still not part a CR LF or a surrogate pair;
// the pair lies across the boundary between the first two pieces.
TEST(UndoText, DifferencesAtAPieceBoundaryKeepPairsWhole) {
  const std::wstring wide = repeated(L"\u4E2D", 2 * PIECE), narrow = repeated(L"x", 2 * PIECE);
  const struct {
    const char* what;
    std::wstring text;
    wchar_t changedSecondUnit;  // replaces the pair's second unit
  } cases[] = {
      {"CR LF between single-byte pieces", narrow, L'y'},
      {"CR LF between UTF-16 pieces", wide, L'y'},
      {"surrogate pair between single-byte pieces", narrow, L'\xDC01'},
      {"surrogate pair between UTF-16 pieces", wide, L'\xDC01'},
  };
  for (const auto& c : cases) {
    std::wstring a = c.text;
    const bool lineBreak = c.changedSecondUnit == L'y';
    a[PIECE - 1] = lineBreak ? L'\r' : L'\xD83D';
    a[PIECE] = lineBreak ? L'\n' : L'\xDE00';
    std::wstring b = a;
    b[PIECE] = c.changedSecondUnit;
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      const SharedEnds ends = UndoText(from).sharedEndsWith(to);
      EXPECT_EQ(ends.prefix, PIECE - 1) << c.what;
      EXPECT_EQ(ends.suffix, PIECE - 1) << c.what;
    }
  }
}

TEST(UndoText, TakesOneByteAUnitWhereNoUnitIsAbove0xFF) {
  constexpr size_t UNITS = 64 * PIECE;
  std::wstring oneWide = repeated(L"plain ASCII text\r\n", UNITS);
  oneWide[UNITS / 2] = L'\u2014';
  const struct {
    const char* what;
    std::wstring text;
    double least, most;  // bytes a unit
  } cases[] = {
      {"ASCII", repeated(L"plain ASCII text\r\n", UNITS), 1.0, 1.05},
      {"Latin-1", repeated(L"caf\u00E9 \u00FF\r\n", UNITS), 1.0, 1.05},
      {"ASCII with one dash above 0xFF", oneWide, 1.0, 1.05},
      {"Chinese", repeated(L"\u4E2D\u6587\r\n", UNITS), 2.0, 2.05},
      {"ASCII and an emoji in every piece", repeated(repeated(L"d", PIECE / 2) + L"\U0001F600", UNITS), 2.0, 2.05},
  };
  for (const auto& c : cases) {
    const UndoText text(c.text);
    const double perUnit = static_cast<double>(text.bytes()) / c.text.size();
    EXPECT_GE(perUnit, c.least) << c.what;
    EXPECT_LE(perUnit, c.most) << c.what;
    EXPECT_TRUE(text.units() == c.text) << c.what;
  }
}

}  // namespace
