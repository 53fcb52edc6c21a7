#include "app/edit_keys.h"

#include "app/editor_state.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "editing/indentation_keys.h"
#include "editing/key_in_progress.h"
#include "editing/modifier_keys.h"
#include "search/search_commands.h"

namespace {
// The control never saw the key go down: its release brings the status line up to date.
void forgetCaretPosition() { editor.cachedCaretLine = editor.cachedCaretColumn = -1; }

// Tab and Shift+Tab: one level more or less on every line of a selection,
// or typed at the caret.
void handleTabKey() {
  const auto [start, end] = selectionOf(editControl);
  const bool shift = (modifierKeys & MODIFIER_SHIFT) != 0;
  if (end - start <= 0) {
    typeIndent(shift ? -1 : 1, documentState.tabSpaces);
    return;
  }
  // The selection is matched as a text of its own: "^" is its start and every
  // line start inside it. The patterns hold no letters, so case does not matter.
  if (shift)
    replaceAllInRange(start, end, start, end, documentState.indentPattern, L"", false, true);
  else
    replaceAllInRange(start, end, start, end, L"^", documentState.indentString(), false, true);
}

}  // namespace

void handleEditKey(LPARAM key) {
  const KeyInProgress applying;
  switch (key) {
    case VK_RETURN:
      breakLineWithIndent(documentState.tabSpaces);
      forgetCaretPosition();
      break;
    case VK_HOME:
      moveToIndentStart();
      forgetCaretPosition();
      break;
    case VK_TAB: handleTabKey(); break;
  }
}
