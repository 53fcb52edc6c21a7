// What editing tells the layers above it. They install their handlers at
// start; until then every handler does nothing and gives the default outcome.
#pragma once
#include <windows.h>

#include <string>

// What onEnter asks for on the new line.
struct EnterOutcome {
  enum Kind { NOTHING, INDENT, INSERT };
  Kind kind = NOTHING;
  int levels = 0;     // INDENT: indentation levels to add (negative: remove), -100..100
  std::wstring text;  // INSERT: text to insert at the caret, never empty
};

struct EditingEvents {
  // The text, the caret or the selection changed: the status line follows.
  void (*stateChanged)() = [] {};
  // The document's text changed (text_changes.h tells where): the recovery copy follows.
  void (*textChanged)() = [] {};
  // Enter with follow indentation, after the line break and the copied
  // indentation are typed: line is the text of the line Enter was pressed on
  // (length units, not terminated), lineIndex its 0-based index.
  EnterOutcome (*enter)(const wchar_t* line, int length, int lineIndex) = [](const wchar_t*, int, int) {
    return EnterOutcome{};
  };
  // Up or Down released in the editor: modifier bits (1 Shift, 2 Ctrl, 4 Alt),
  // plus 32 for Up.
  void (*upDown)(int modifierBits) = [](int) {};
  // A key went down in the document's control, before the control sees it.
  void (*keyPressed)(WPARAM key) = [](WPARAM) {};
  // A key came up in the document's control, before Up and Down raise upDown.
  void (*keyReleased)(WPARAM key) = [](WPARAM) {};
};

extern EditingEvents editingEvents;
