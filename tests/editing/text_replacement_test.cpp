// Putting a text into an edit control by replacing only what differs must
// leave exactly what SetWindowTextW would, never cut a CR LF or a surrogate
// pair, and hand the control nothing but the differing span.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "editing/edit_control.h"
#include "editing/text_difference.h"
#include "editing/text_replacement.h"
#include "support/control_messages.h"
#include "support/control_fixture.h"

namespace {

bool isHigh(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether a cut before text[at] parts a CR LF or a surrogate pair.
bool splitsPair(const std::wstring& text, size_t at) {
  if (at == 0 || at >= text.size()) return false;
  return (text[at - 1] == L'\r' && text[at] == L'\n') || (isHigh(text[at - 1]) && isLow(text[at]));
}

// The plain way: unit by unit, then one unit back where a pair would be cut.
SharedEnds plainSharedEnds(const std::wstring& a, const std::wstring& b) {
  const size_t limit = std::min(a.size(), b.size());
  SharedEnds ends;
  while (ends.prefix < limit && a[ends.prefix] == b[ends.prefix]) ++ends.prefix;
  if (splitsPair(a, ends.prefix) || splitsPair(b, ends.prefix)) --ends.prefix;
  while (ends.prefix + ends.suffix < limit && a[a.size() - 1 - ends.suffix] == b[b.size() - 1 - ends.suffix])
    ++ends.suffix;
  if (splitsPair(a, a.size() - ends.suffix) || splitsPair(b, b.size() - ends.suffix)) --ends.suffix;
  return ends;
}

TEST(SharedEnds, NeverEndInsideALineBreakOrASurrogatePair) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    size_t prefix, suffix;
  } cases[] = {
      {L"", L"", 0, 0},
      {L"same", L"same", 4, 0},
      {L"abc", L"abXc", 2, 1},
      {L"aaa", L"aa", 2, 0},  // the shorter text is all prefix
      {L"x\r\n", L"x\r", 1, 0},          // "x\r" is shared, but the CR belongs to its LF
      {L"x\rA", L"x\r\nA", 1, 1},        // ... in either text
      {L"\r\nz", L"\nz", 0, 1},          // the LF is shared at the end, its CR is not
      {L"a\U0001F600b", L"a\U0001F601b", 1, 1},  // the same high surrogate, another low one
      {L"X\U0001F600", L"Y\U0001F700", 0, 0},    // the same low surrogate, another high one
      {L"\U0001F600\U0001F600", L"\U0001F600", 2, 0},
  };
  for (const auto& c : cases) {
    const SharedEnds ends = sharedEnds(c.a, c.b);
    EXPECT_EQ(ends.prefix, c.prefix) << testing::PrintToString(std::wstring(c.a)) << " / " << testing::PrintToString(std::wstring(c.b));
    EXPECT_EQ(ends.suffix, c.suffix) << testing::PrintToString(std::wstring(c.a)) << " / " << testing::PrintToString(std::wstring(c.b));
  }
}

// Random texts made of pieces that share units with each other: line breaks
// and lone CRs and LFs, characters outside the basic plane with the same
// high or the same low surrogate, and runs longer than a compared block.
class RandomTexts {
 public:
  std::wstring text(int maxPieces) {
    static const wchar_t* const pieces[] = {
        L"a", L"b", L"\r\n", L"\r", L"\n", L"\U0001F600", L"\U0001F601", L"\U0001F700", L"\u00E9",
        L"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", L"yyyyyyyyyyyyy\r\n"};
    std::wstring text;
    for (int n = pick(maxPieces); n > 0; --n) text += pieces[pick(std::size(pieces) - 1)];
    return text;
  }
  // The text after a few edits at any unit, pairs cut or not.
  std::wstring edited(std::wstring text) {
    for (int n = pick(3); n > 0; --n) {
      const size_t at = pick(text.size());
      const size_t removed = pick(std::min<size_t>(text.size() - at, 6));
      text.replace(at, removed, this->text(2));
    }
    return text;
  }
  size_t pick(size_t most) { return std::uniform_int_distribution<size_t>(0, most)(random_); }

 private:
  std::mt19937 random_{20240516};
};

TEST(SharedEnds, BlocksFindWhatUnitByUnitComparingFinds) {
  RandomTexts random;
  for (int round = 0; round < 3000; ++round) {
    const std::wstring a = random.text(12), b = random.edited(a);
    const SharedEnds blocks = sharedEnds(a, b), units = plainSharedEnds(a, b);
    ASSERT_EQ(blocks.prefix, units.prefix) << testing::PrintToString(a) << " / " << testing::PrintToString(b);
    ASSERT_EQ(blocks.suffix, units.suffix) << testing::PrintToString(a) << " / " << testing::PrintToString(b);
  }
}

// A parent that notes where the caret of its control stands at each change
// report, as the second cursor reads it.
std::vector<DWORD> caretsAtReports;
LRESULT CALLBACK countingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    DWORD start = 0, end = 0;
    SendMessageW(reinterpret_cast<HWND>(lParam), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    caretsAtReports.push_back(end);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class PuttingText : public testing::Test {
 protected:
  void SetUp() override {
    ensureDocumentWindow();
    WNDCLASSW type = {};
    type.lpfnWndProc = countingParent;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"TextReplacementTest";
    RegisterClassW(&type);
    parent_ = CreateWindowW(L"TextReplacementTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr,
                            nullptr, type.hInstance, nullptr);
    for (HWND& control : controls_) {
      control = CreateWindowW(L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0, 580,
                              380, parent_, reinterpret_cast<HMENU>(7), type.hInstance, nullptr);
      SendMessageW(control, EM_LIMITTEXT, EDIT_TEXT_LIMIT, 0);
    }
    caretsAtReports.clear();
  }
  void TearDown() override { DestroyWindow(parent_); }

  HWND edited() const { return controls_[0]; }
  HWND reference() const { return controls_[1]; }

  // The two controls hold the same text, cut into the same lines.
  void expectSameControls(const std::string& context) {
    ASSERT_EQ(windowText(edited()), windowText(reference())) << context;
    const LRESULT lines = SendMessageW(reference(), EM_GETLINECOUNT, 0, 0);
    ASSERT_EQ(SendMessageW(edited(), EM_GETLINECOUNT, 0, 0), lines) << context;
    for (LRESULT line = 0; line < lines; ++line) {
      const LRESULT start = SendMessageW(reference(), EM_LINEINDEX, line, 0);
      ASSERT_EQ(SendMessageW(edited(), EM_LINEINDEX, line, 0), start) << context << " line " << line;
      ASSERT_EQ(SendMessageW(edited(), EM_LINELENGTH, start, 0), SendMessageW(reference(), EM_LINELENGTH, start, 0))
          << context << " line " << line;
    }
  }

 private:
  HWND parent_ = nullptr;
  HWND controls_[2] = {};
};

TEST_F(PuttingText, LeavesWhatSetWindowTextLeavesAndHandsOverOnlyWholePairs) {
  RandomTexts random;
  for (int round = 0; round < 400; ++round) {
    const std::wstring before = random.text(10), after = random.edited(before);
    const std::string context = testing::PrintToString(before) + " -> " + testing::PrintToString(after);
    SetWindowTextW(edited(), before.c_str());
    SetWindowTextW(reference(), after.c_str());
    ControlMessages messages(edited());
    replaceWholeText(edited(), after);
    expectSameControls(context);
    ASSERT_EQ(messages.wholeTexts(), 0) << context;
    ASSERT_EQ(messages.replacements().size(), before == after ? 0u : 1u) << context;
    if (before == after) continue;
    const TextReplacement& replaced = messages.replacements()[0];
    const SharedEnds ends = plainSharedEnds(before, after);
    EXPECT_EQ(replaced.start, ends.prefix) << context;
    EXPECT_EQ(replaced.end, before.size() - ends.suffix) << context;
    EXPECT_FALSE(splitsPair(before, replaced.start) || splitsPair(before, replaced.end)) << context;
    EXPECT_FALSE(splitsPair(after, replaced.start) || splitsPair(after, replaced.start + replaced.text.size()))
        << context;
  }
}

TEST_F(PuttingText, ARangeBecomesTheTextAsEmReplaceSelWouldMakeIt) {
  RandomTexts random;
  for (int round = 0; round < 300; ++round) {
    const std::wstring before = random.text(10), text = random.text(4);
    const size_t start = random.pick(before.size()), end = start + random.pick(before.size() - start);
    const std::wstring after = before.substr(0, start) + text + before.substr(end);
    SetWindowTextW(edited(), before.c_str());
    SetWindowTextW(reference(), after.c_str());
    caretsAtReports.clear();
    replaceRange(edited(), static_cast<int>(start), static_cast<int>(end), text);
    const std::string context = testing::PrintToString(before) + " [" + std::to_string(start) + ", " +
                                std::to_string(end) + ") " + testing::PrintToString(text);
    expectSameControls(context);
    DWORD selectionStart = 0, selectionEnd = 0;
    SendMessageW(edited(), EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    EXPECT_EQ(selectionStart, start + text.size()) << context << ": the caret after the new text";
    EXPECT_EQ(selectionEnd, start + text.size()) << context;
    EXPECT_TRUE(isModified(edited())) << context;
    // The last report comes with the caret where one replacement of the
    // whole range leaves it, so that a follower sees the whole change.
    ASSERT_FALSE(caretsAtReports.empty()) << context;
    EXPECT_EQ(caretsAtReports.back(), start + text.size()) << context;
  }
}

TEST_F(PuttingText, BoundsOutsideTheTextAreClamped) {
  SetWindowTextW(edited(), L"abc");
  replaceRange(edited(), 2, 99, L"Z");
  EXPECT_EQ(windowText(edited()), L"abZ");
  replaceRange(edited(), 9, 12, L"Y");  // past the end: at the end
  EXPECT_EQ(windowText(edited()), L"abZY");
}

TEST_F(PuttingText, AnUnchangedTextStillCountsAsAnEdit) {
  SetWindowTextW(edited(), L"same text");
  setModified(edited(), false);
  ControlMessages messages(edited());
  replaceWholeText(edited(), L"same text");
  EXPECT_TRUE(messages.replacements().empty());
  EXPECT_TRUE(isModified(edited()));
  EXPECT_EQ(caretsAtReports, std::vector<DWORD>{9}) << "reported like any replacement";
}

// A change that runs to the end of a text held in a string reaches the
// control from the string itself: a whole document's worth is not copied on
// the way. Any other is handed over as a copy that ends where it does.
TEST_F(PuttingText, AChangeToTheEndOfAStringIsReadFromTheString) {
  const struct {
    const char* what;
    const wchar_t* before;
    std::wstring after;
    bool givenAsString;  // else as a view
    size_t from;         // where the replacement starts in after
    bool fromTheString;
  } cases[] = {
      {"to the end, a string", L"abc", L"abcXYZ", true, 3, true},
      {"to the end, a view", L"abc", L"abcXYZ", false, 3, false},
      {"before the end, a string", L"abcdef", L"abXYdef", true, 2, false},
  };
  for (const auto& c : cases) {
    SetWindowTextW(edited(), c.before);
    ControlMessages messages(edited());
    const int end = static_cast<int>(std::wcslen(c.before));
    if (c.givenAsString)
      replaceRangeWithString(edited(), 0, end, c.after);
    else
      replaceRange(edited(), 0, end, std::wstring_view(c.after));
    EXPECT_TRUE(windowText(edited()) == c.after) << c.what;
    ASSERT_EQ(messages.replacements().size(), 1u) << c.what;
    const wchar_t* units = messages.replacements()[0].units;
    const bool inString = units >= c.after.data() && units <= c.after.data() + c.after.size();
    EXPECT_EQ(inString, c.fromTheString) << c.what;
    if (inString) {
      EXPECT_EQ(units, c.after.data() + c.from) << c.what;
    }
  }
}

int positionX(HWND control, LRESULT position) {
  return static_cast<short>(LOWORD(SendMessageW(control, EM_POSFROMCHAR, position, 0)));
}

// A large text changed far from the view: the control itself would scroll to
// the change, the helper leaves the view where it was. Sideways the control
// scrolls by whole characters, so an offset off the left edge comes back
// within one.
TEST_F(PuttingText, TheViewStaysWhereItWas) {
  std::wstring text;
  for (int line = 0; line < 2000; ++line) text += std::wstring(200, L'a') + L"\r\n";
  for (int sideways : {0, 3}) {
    SetWindowTextW(edited(), text.c_str());
    SendMessageW(edited(), EM_LINESCROLL, sideways, 500);
    const LRESULT first = SendMessageW(edited(), EM_LINEINDEX, 500, 0);
    const int left = positionX(edited(), first), width = positionX(edited(), first + 1) - left;
    ASSERT_EQ(SendMessageW(edited(), EM_GETFIRSTVISIBLELINE, 0, 0), 500);

    std::wstring changed = text;
    changed.insert(1800 * 202 + 150, L"far below and to the right");
    replaceWholeText(edited(), changed);
    ASSERT_TRUE(windowText(edited()) == changed);
    EXPECT_EQ(SendMessageW(edited(), EM_GETFIRSTVISIBLELINE, 0, 0), 500) << sideways;
    if (sideways == 0)
      EXPECT_EQ(positionX(edited(), first), left);
    else
      EXPECT_NEAR(positionX(edited(), first), left, width);
  }
}

}  // namespace
