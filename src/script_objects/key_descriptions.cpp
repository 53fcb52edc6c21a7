/*
 * Converts shortcuts between script text and accelerator flags with a virtual-key code. Parsing
 * peels modifier segments off the front, then reads the remainder either as one character looked
 * up on the keyboard layout or as a name from the table. The way back asks the system for the
 * key's name instead of using the table, so the text need not match what the script wrote.
 */
#include "script_objects/key_descriptions.h"

#include <cstring>
#include <string_view>

#include "script/script_text.h"

// The rows must number exactly KEY_NAME_COUNT: a missing one would leave a null name, which
// keyOfName cannot turn into a string_view.
const KeyName KeyNameTable[KEY_NAME_COUNT] = {
    {"F1", 0x70},       {"F2", 0x71},        {"F3", 0x72},       {"F4", 0x73},
    {"F5", 0x74},       {"F6", 0x75},        {"F7", 0x76},       {"F8", 0x77},
    {"F9", 0x78},       {"F10", 0x79},       {"F11", 0x7A},      {"F12", 0x7B},
    {"F13", 0x7C},      {"F14", 0x7D},       {"F15", 0x7E},      {"F16", 0x7F},
    {"F17", 0x80},      {"F18", 0x81},       {"F19", 0x82},      {"F20", 0x83},
    {"F21", 0x84},      {"F22", 0x85},       {"F23", 0x86},      {"F24", 0x87},
    {"Insert", 0x2D},   {"Delete", 0x2E},    {"Home", 0x24},     {"End", 0x23},
    {"PageUp", 0x21},   {"PageDown", 0x22},  {"Pause", 0x13},    {"Left", 0x25},
    {"Right", 0x27},    {"Down", 0x28},      {"Up", 0x26},       {"Tab", 0x09},
    {"Enter", 0x0D},    {"Space", 0x20},     {"Backspace", 0x08}, {"Escape", 0x1B},
    {"Numpad0", 0x60},  {"Numpad1", 0x61},   {"Numpad2", 0x62},  {"Numpad3", 0x63},
    {"Numpad4", 0x64},  {"Numpad5", 0x65},   {"Numpad6", 0x66},  {"Numpad7", 0x67},
    {"Numpad8", 0x68},  {"Numpad9", 0x69},   {"Numpad*", 0x6A},  {"Numpad+", 0x6B},
    {"Numpad-", 0x6D},  {"Numpad/", 0x6F},   {"Numpad.", 0x6E},  {"NumpadEnter", 0x6C},
    {"Numlock", 0x90},  {"ScrollLock", 0x91},
};

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range and stop a mere prefix from matching, so "F1" does not find
  // "F12".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

// The modifier bit a segment stands for: a case-insensitive prefix of a name,
// the empty segment being a prefix of "Ctrl"; 0 for none.
BYTE modifierOfSegment(std::string_view segment) {
  struct Modifier {
    std::string_view name;
    BYTE bit;
  };
  static constexpr Modifier modifiers[] = {{"Ctrl", FCONTROL}, {"Shift", FSHIFT}, {"Alt", FALT}};
  // The segment is compared with the equally long start of each name: "sh" matches "Sh" and gives
  // FSHIFT. The names differ in their first letter, so order matters only for the empty segment.
  for (const Modifier& m : modifiers)
    if (segment.size() <= m.name.size() && equalIgnoringCase(segment, m.name.substr(0, segment.size())))
      return m.bit;
  return 0;
}

// A single character as the current layout types it: the key and the
// modifiers it needs. No value when the layout has no key for it.
std::optional<AcceleratorKeys> keyOfCharacter(wchar_t c) {
  // An ASCII capital is looked up as its small letter; otherwise "Ctrl+S" would also demand Shift.
  const SHORT scan = VkKeyScanW(c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c);
  const BYTE shiftState = HIBYTE(scan);
  // VkKeyScanW returns -1 for a character without a key, which makes the high byte 0xFF.
  if ((shiftState & 0x7F) == 0x7F) return std::nullopt;
  BYTE fVirt = 0;
  if (shiftState & 0x01) fVirt |= FSHIFT;
  if (shiftState & 0x02) fVirt |= FCONTROL;
  if (shiftState & 0x04) fVirt |= FALT;
  return AcceleratorKeys{fVirt, LOBYTE(scan)};
}

// 0 means no match, which parseKeyDescription turns into no value.
WORD keyOfName(std::string_view name) {
  for (const KeyName& row : KeyNameTable)
    if (equalIgnoringCase(name, row.name)) return row.virtualKey;
  return 0;
}

}  // namespace

// "Ctrl+Shift+F5" collects FCONTROL, then FSHIFT, and leaves "F5", which keyOfName turns into
// 0x74.
std::optional<AcceleratorKeys> parseKeyDescription(const char* description) {
  BYTE fVirt = FVIRTKEY;
  WORD key = 0;
  std::string_view rest(description);
  for (size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    fVirt |= modifierOfSegment(rest.substr(0, plus));
    // Dropping the plus sign too makes each pass shorten rest, so the loop ends with the text
    // after the last one.
    rest.remove_prefix(plus + 1);
  }
  // One character in the script encoding is a key typed on the layout.
  if (const std::wstring character = wideFromScript(rest.data(), rest.size()); character.size() == 1) {
    std::optional<AcceleratorKeys> typed = keyOfCharacter(character[0]);
    if (!typed) return std::nullopt;
    // Modifiers the layout needs for the character join the written ones.
    fVirt |= typed->fVirt;
    key = typed->key;
  } else {
    key = keyOfName(rest);
  }
  if (key == 0) return std::nullopt;
  return AcceleratorKeys{fVirt, key};
}

std::wstring keyDescriptionText(BYTE fVirt, WORD key) {
  std::wstring text;
  if (fVirt & FCONTROL) text += L"Ctrl+";
  if (fVirt & FALT) text += L"Alt+";
  if (fVirt & FSHIFT) text += L"Shift+";
  wchar_t name[256] = {};
  const LONG scanCode = static_cast<LONG>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  // Leaves space in the 256-element buffer for the prefixes; all three take 15 characters, so room
  // is at least 240.
  const int room = 255 - static_cast<int>(text.size());
  // GetKeyNameTextW expects the scan code in bits 16 to 23, as in a key message's lParam.
  const int length = GetKeyNameTextW(scanCode << 16, name, room);
  // When the system has no name for the key, only the modifier prefixes are returned.
  if (length > 0) text.append(name, length);
  return text;
}
