#include "editing/indentation_keys.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/line_index.h"
#include "editing/locked_document_text.h"
#include "editing/undo_history.h"

namespace {

bool isBlank(wchar_t unit) { return unit == L' ' || unit == L'\t'; }

int leadingBlanks(std::wstring_view text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return static_cast<int>(i);
}

// Typed as if from the keyboard: through the control's hooks, so the undo
// history and the second cursor follow.
void typeCharacter(wchar_t unit) { SendMessageW(editControl, WM_CHAR, unit, 0); }

struct Line {
  int index = 0;
  int start = 0;
  std::wstring text;
};

// The document line that holds the character at position, from the line
// index: Enter and its script event work on lines between line breaks.
Line documentLineAt(int position) {
  const ControlLines lines(editControl);
  Line line;
  line.index = lines.index().lineOf(position);
  line.start = lines.index().start(line.index);
  line.text = lines.line(line.index);
  return line;
}

// The control's line (a row, when lines wrap) that holds the character at
// position (-1: the selection start): Home moves within what the user sees.
Line rowAt(int position) {
  Line line;
  line.index = rowOf(editControl, position);
  line.start = rowStart(editControl, line.index);
  const size_t length = rowLength(editControl, line.start);
  LockedDocumentText document(editControl);
  const std::wstring_view text = document.text();
  const size_t start = std::min<size_t>(line.start, text.size());
  line.text = text.substr(start, std::min(length, text.size() - start));
  return line;
}

// The script event onEnter, with the line as it was before the break; its
// answer lands after the indentation just typed.
void raiseEnterEvent(const Line& line, int tabSpaces) {
  const EnterOutcome outcome =
      editingEvents.enter(line.text.c_str(), static_cast<int>(line.text.size()), line.index);
  if (outcome.kind == EnterOutcome::INDENT) typeIndent(outcome.levels, tabSpaces);
  if (outcome.kind == EnterOutcome::INSERT) insertAtCaret(outcome.text);
}

}  // namespace

void moveToIndentStart() {
  const Line line = rowAt(-1);
  const int caret = line.start + leadingBlanks(line.text);
  showRange(editControl, caret, caret);
}

void breakLineWithIndent(int tabSpaces) {
  const Line line = documentLineAt(selectionOf(editControl).end);
  endUndoStep();
  typeCharacter(L'\n');
  const int indent = leadingBlanks(line.text);
  for (int i = 0; i < indent; ++i) typeCharacter(line.text[i]);
  raiseEnterEvent(line, tabSpaces);
}

void typeIndent(int levels, int tabSpaces) {
  const wchar_t unit = levels > 0 ? (tabSpaces > 0 ? L' ' : L'\t') : L'\b';
  const int perLevel = tabSpaces > 0 ? tabSpaces : 1;
  for (int level = 0; level < std::abs(levels); ++level)
    for (int i = 0; i < perLevel; ++i) typeCharacter(unit);
}

void insertAtCaret(std::wstring_view text) {
  const std::wstring copy(text);
  SendMessageW(editControl, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(copy.c_str()));
}
