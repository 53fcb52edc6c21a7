/*
 * Checks both directions of key descriptions: text such as "Ctrl+F5" parsed into accelerator flags
 * and a virtual key, and flags and key printed back as text. The last test feeds the parser's
 * result to the printer, which gives the same text only for descriptions already in the printer's
 * spelling and modifier order. Rows such as "Ctrl+!" depend on the active keyboard layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script_objects/key_descriptions.h"

namespace {

// FVIRTKEY makes an accelerator's key a virtual key code instead of a character, so every expected
// value below includes V.
constexpr BYTE V = FVIRTKEY, C = FCONTROL, S = FSHIFT, A = FALT;

TEST(KeyDescriptions, ParseIntoKeysAndModifiers) {
  struct Case {
    const char* description;
    BYTE fVirt;
    WORD key;
  } cases[] = {
      {"Ctrl+Shift+F5", V | C | S, VK_F5},
      {"ctrl+shift+f5", V | C | S, VK_F5},
      {"c+s+F5", V | C | S, VK_F5},
      {"CTRL+ctr+Home", V | C, VK_HOME},
      {"shif+a+PageDown", V | S | A, VK_NEXT},
      {"Control+F5", V, VK_F5},  // not a prefix of any modifier: ignored
      {"Win+Escape", V, VK_ESCAPE},
      {"Ctrl+A", V | C, 'A'},
      {"Ctrl+a", V | C, 'A'},  // letters never imply Shift
      {"Alt+1", V | A, '1'},
      {"Ctrl+!", V | C | S, '1'},  // the layout types "!" with Shift+1
      {"+F2", V | C, VK_F2},       // the empty segment means Ctrl
      {"NumpadEnter", V, VK_SEPARATOR},
      {"numpad.", V, VK_DECIMAL},
      {"F1", V, VK_F1},
      {"F24", V, VK_F24},
      {"ScrollLock", V, VK_SCROLL},
      {"Shift+Tab", V | S, VK_TAB},
      {"Space", V, VK_SPACE},
  };
  for (const Case& c : cases) {
    std::optional<AcceleratorKeys> keys = parseKeyDescription(c.description);
    // An ASSERT, because the next lines dereference keys and an empty optional must end the test
    // here.
    ASSERT_TRUE(keys.has_value()) << c.description;
    EXPECT_EQ(keys->fVirt, c.fVirt) << c.description;
    EXPECT_EQ(keys->key, c.key) << c.description;
  }
}

TEST(KeyDescriptions, DescriptionsThatNameNoKeyFail) {
  const char* cases[] = {
      "Ctrl++",   // the key segment after the last "+" is empty
      "Numpad+",  // split at its own "+"
      "Ctrl+F25", "Ctrl+", "", "Ctrl+Plus", "F 5", "Ctrl+Shift",
  };
  for (const char* description : cases)
    EXPECT_FALSE(parseKeyDescription(description).has_value()) << description;
}

TEST(KeyDescriptions, TheNameTableHoldsEveryKeyInOrder) {
  EXPECT_STREQ(KeyNameTable[0].name, "F1");
  // F1 is row 0, so 24 function keys in order put F24 in row 23.
  EXPECT_EQ(KeyNameTable[23].virtualKey, VK_F24);
  for (const KeyName& row : KeyNameTable) {
    std::optional<AcceleratorKeys> keys = parseKeyDescription(row.name);
    // This name is in the table but cannot be parsed: the split at its "+" leaves an empty key
    // segment.
    if (std::string(row.name) == "Numpad+") {
      EXPECT_FALSE(keys.has_value());
      continue;
    }
    ASSERT_TRUE(keys.has_value()) << row.name;
    EXPECT_EQ(keys->key, row.virtualKey) << row.name;
  }
}

TEST(KeyDescriptions, PrintModifiersInCtrlAltShiftOrderThenTheLayoutsName) {
  struct Case {
    BYTE fVirt;
    WORD key;
    const wchar_t* text;
  } cases[] = {
      {V | C, 'N', L"Ctrl+N"},
      {V, VK_F5, L"F5"},
      {V | S, VK_F3, L"Shift+F3"},
      {V | S | C | A, VK_F5, L"Ctrl+Alt+Shift+F5"},
      {V | S | C, 'K', L"Ctrl+Shift+K"},
      {V | A, VK_F4, L"Alt+F4"},
  };
  for (const Case& c : cases) EXPECT_EQ(keyDescriptionText(c.fVirt, c.key), c.text) << c.text;
}

TEST(KeyDescriptions, AParsedDescriptionPrintsBack) {
  const char* cases[] = {"Ctrl+Shift+F5", "Alt+F12", "Ctrl+Alt+Shift+Z"};
  for (const char* description : cases) {
    std::optional<AcceleratorKeys> keys = parseKeyDescription(description);
    ASSERT_TRUE(keys.has_value()) << description;
    // Widening char by char is enough because the descriptions are plain ASCII.
    std::wstring expected(description, description + std::strlen(description));
    EXPECT_EQ(keyDescriptionText(keys->fVirt, keys->key), expected);
  }
}

}  // namespace
