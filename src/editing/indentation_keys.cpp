#include "editing/indentation_keys.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/editor_state.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "editing/line_index.h"
#include "editing/locked_document_text.h"
#include "editing/undo_history.h"
#include "script/editor_events.h"
#include "search/search_commands.h"

namespace {

bool isBlank(wchar_t unit) { return unit == L' ' || unit == L'\t'; }

int leadingBlanks(std::wstring_view text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return static_cast<int>(i);
}

LRESULT sendToEdit(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(editControl, message, wParam, lParam);
}

// Typed as if from the keyboard: through the control's hooks, so the undo
// history and the second cursor follow.
void typeCharacter(wchar_t unit) { sendToEdit(WM_CHAR, unit); }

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
  line.index = static_cast<int>(sendToEdit(EM_LINEFROMCHAR, position));
  line.start = static_cast<int>(sendToEdit(EM_LINEINDEX, line.index));
  const size_t length = sendToEdit(EM_LINELENGTH, line.start);
  LockedDocumentText document(editControl);
  const std::wstring_view text = document.text();
  const size_t start = std::min<size_t>(line.start, text.size());
  line.text = text.substr(start, std::min(length, text.size() - start));
  return line;
}

std::pair<int, int> selection() {
  DWORD start = 0, end = 0;
  sendToEdit(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

void forgetCaretPosition() { editor.cachedCaretLine = editor.cachedCaretColumn = -1; }

// The script event onEnter, with the line as it was before the break; its
// answer lands after the indentation just typed.
void raiseEnterEvent(const Line& line) {
  const EnterOutcome outcome =
      raiseEnter(line.text.c_str(), static_cast<int>(line.text.size()), line.index);
  if (outcome.kind == EnterOutcome::INDENT) typeIndent(outcome.levels);
  if (outcome.kind == EnterOutcome::INSERT) insertAtCaret(outcome.text);
}

}  // namespace

void handleEditKey(LPARAM key) {
  switch (key) {
    case VK_RETURN: breakLineWithIndent(); break;
    case VK_HOME: moveToIndentStart(); break;
    case VK_TAB: handleTabKey(); break;
  }
}

void moveToIndentStart() {
  const Line line = rowAt(-1);
  const int caret = line.start + leadingBlanks(line.text);
  sendToEdit(EM_SETSEL, caret, caret);
  sendToEdit(EM_SCROLLCARET);
  forgetCaretPosition();
}

void breakLineWithIndent() {
  const Line line = documentLineAt(selection().second);
  endUndoStep();
  typeCharacter(L'\n');
  const int indent = leadingBlanks(line.text);
  for (int i = 0; i < indent; ++i) typeCharacter(line.text[i]);
  raiseEnterEvent(line);
  forgetCaretPosition();
}

void typeIndent(int levels) {
  const wchar_t unit = levels > 0 ? (documentState.tabSpaces > 0 ? L' ' : L'\t') : L'\b';
  const int perLevel = documentState.tabSpaces > 0 ? documentState.tabSpaces : 1;
  for (int level = 0; level < std::abs(levels); ++level)
    for (int i = 0; i < perLevel; ++i) typeCharacter(unit);
}

void handleTabKey() {
  const auto [start, end] = selection();
  const bool shift = (editor.modifierKeys & MODIFIER_SHIFT) != 0;
  if (end - start <= 0) {
    typeIndent(shift ? -1 : 1);
    return;
  }
  // The selection is matched as a text of its own: "^" is its start and every
  // line start inside it. The patterns hold no letters, so case does not matter.
  if (shift)
    replaceAllInRange(start, end, start, end, documentState.indentPattern, L"", false, true);
  else
    replaceAllInRange(start, end, start, end, L"^", documentState.indentString(), false, true);
}

void insertAtCaret(std::wstring_view text) {
  const std::wstring copy(text);
  sendToEdit(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(copy.c_str()));
}
