// Keyboard shortcuts as scripts write them ("Ctrl+Shift+F5") and as menus show them.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

struct KeyName {
  const char* name;
  WORD virtualKey;
};

constexpr int KEY_NAME_COUNT = 58;
// Named keys, searched in this order, case-insensitively, whole name against whole name.
extern const KeyName KeyNameTable[KEY_NAME_COUNT];

struct AcceleratorKeys {
  BYTE fVirt;  // FVIRTKEY with FCONTROL, FSHIFT, FALT
  WORD key;    // virtual-key code
};

// Modifier segments ("Ctrl", "Shift", "Alt", or a prefix of one; an empty
// segment means Ctrl; anything else is ignored), then one key: a named key or
// a single character typed on the current keyboard layout. No value when the
// description names no key.
std::optional<AcceleratorKeys> parseKeyDescription(const char* description);
// "Ctrl+", "Alt+", "Shift+" as present, then the layout's own name of the key.
std::wstring keyDescriptionText(BYTE fVirt, WORD key);
