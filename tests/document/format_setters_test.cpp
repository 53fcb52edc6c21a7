// The setters record the encoding, line ending and indentation and tell the
// layers above, which draw the Format menu.
#include "document/format_setters.h"

#include <gtest/gtest.h>

#include "document/document_events.h"
#include "document/document_state.h"
#include "support/control_fixture.h"

namespace {

int formatChanges = 0;

class FormatSetters : public testing::Test {
 protected:
  void SetUp() override {
    ensureDocumentWindow();
    formatChanges = 0;
    passedOn_ = documentEvents.formatChanged;
    documentEvents.formatChanged = [] { ++formatChanges; };
  }
  void TearDown() override {
    setEncoding(0);
    setLineEnding(0);
    setIndentation(0);
    documentEvents.formatChanged = passedOn_;
  }
  void (*passedOn_)() = nullptr;
};

// Every value is kept as given, those no menu item stands for too (scripts
// read them back), and each setting is told once.
TEST_F(FormatSetters, EncodingAndLineEndingAreKeptAndTold) {
  struct Case {
    void (*set)(int);
    int value;
    const int* field;
  } cases[] = {
      {setEncoding, 65001, &documentState.currentEncoding}, {setEncoding, -5, &documentState.currentEncoding},
      {setEncoding, 1252, &documentState.currentEncoding},  {setLineEnding, 1, &documentState.currentLineEnding},
      {setLineEnding, 7, &documentState.currentLineEnding},
  };
  for (const Case& c : cases) {
    formatChanges = 0;
    c.set(c.value);
    EXPECT_EQ(*c.field, c.value);
    EXPECT_EQ(formatChanges, 1) << c.value;
  }
}

TEST_F(FormatSetters, IndentationClampsAndSetsTheLevel) {
  struct Case {
    int wanted;
    int stored;
    const wchar_t* level;
  } cases[] = {{12, 8, L"        "}, {-3, 0, L"\t"}, {3, 3, L"   "}, {0, 0, L"\t"}};
  for (const Case& c : cases) {
    formatChanges = 0;
    setIndentation(c.wanted);
    EXPECT_EQ(documentState.tabSpaces, c.stored) << c.wanted;
    EXPECT_STREQ(documentState.indentString(), c.level) << c.wanted;
    EXPECT_EQ(documentState.indentPattern[0], L'^');
    EXPECT_EQ(formatChanges, 1) << c.wanted;
  }
}

}  // namespace
