#include "editing/text_changes.h"

#include <algorithm>

#include "editing/editing_events.h"

namespace {

enum class EditKind {
  none,   // changes no text
  edit,   // an edit that moves the caret or changes the length when it changes anything
  undo,   // the control's own undo: may change the text and leave both as they were
  whole,  // changes the text in a way not followed
};

EditKind editKind(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case EM_REPLACESEL:
      return EditKind::edit;
    case WM_KEYDOWN:  // Delete, Shift+Delete, Shift+Insert and Ctrl+Delete edit as they go down
      return wParam == VK_DELETE || wParam == VK_INSERT || wParam == VK_BACK ? EditKind::edit : EditKind::none;
    case WM_UNDO:
    case EM_UNDO:
      return EditKind::undo;
    case WM_SYSKEYDOWN:  // Alt+Backspace is the control's undo
    case WM_SYSCHAR:
      return wParam == VK_BACK ? EditKind::undo : EditKind::none;
    case WM_SETTEXT:
    case EM_SETHANDLE:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      return EditKind::whole;
  }
  return EditKind::none;
}

struct ControlState {
  DWORD start = 0;
  DWORD end = 0;
  LRESULT length = 0;
  bool operator==(const ControlState&) const = default;
};

ControlState stateOf(HWND control, WNDPROC previous) {
  ControlState state;
  CallWindowProcW(previous, control, EM_GETSEL, reinterpret_cast<WPARAM>(&state.start),
                  reinterpret_cast<LPARAM>(&state.end));
  state.length = CallWindowProcW(previous, control, WM_GETTEXTLENGTH, 0, 0);
  return state;
}

// The changes since the last take: the units before start and the last tail
// units are as they were then.
struct Pending {
  bool any = false;
  bool whole = false;
  int start = 0;
  int tail = 0;
};

Pending pending;
int lengthAtTake = 0;
std::uint64_t version = 0;
std::uint64_t savedVersion = 0;

void noteChange() {
  ++version;
  editingEvents.textChanged();
}

void noteSpan(const ControlState& before, const ControlState& after) {
  const int start = static_cast<int>(std::min(before.start, after.start));
  const int tail = static_cast<int>(after.length) - static_cast<int>(std::max(after.start, after.end));
  if (!pending.any) {
    pending.start = start;
    pending.tail = tail;
  } else {
    pending.start = std::min(pending.start, start);
    pending.tail = std::min(pending.tail, tail);
  }
  pending.any = true;
  noteChange();
}

}  // namespace

LRESULT followTextChange(HWND control, WNDPROC previous, UINT message, WPARAM wParam, LPARAM lParam) {
  const EditKind kind = editKind(message, wParam);
  if (kind == EditKind::none) return CallWindowProcW(previous, control, message, wParam, lParam);
  if (kind == EditKind::whole) {
    const LRESULT result = CallWindowProcW(previous, control, message, wParam, lParam);
    pending.any = pending.whole = true;
    noteChange();
    return result;
  }
  const ControlState before = stateOf(control, previous);
  const LRESULT result = CallWindowProcW(previous, control, message, wParam, lParam);
  const ControlState after = stateOf(control, previous);
  // An edit that changes text moves the caret or changes the length; the
  // control's undo can do neither and still change it.
  if (kind == EditKind::edit && before == after) return result;
  noteSpan(before, after);
  return result;
}

TextChanges takeTextChanges(int lengthNow) {
  TextChanges changes;
  changes.any = pending.any;
  changes.whole = pending.whole || pending.start > std::min(lengthAtTake, lengthNow);
  if (changes.any && !changes.whole) {
    // Never more shared units than either text holds after the shared start.
    const int tail = std::max(0, std::min({pending.tail, lengthAtTake - pending.start, lengthNow - pending.start}));
    changes.start = pending.start;
    changes.removed = lengthAtTake - pending.start - tail;
    changes.inserted = lengthNow - pending.start - tail;
  }
  pending = Pending{};
  lengthAtTake = lengthNow;
  return changes;
}

std::uint64_t textVersion() { return version; }

void restoreTextVersion(std::uint64_t restored) { version = restored; }

void markTextSaved() { savedVersion = version; }

bool textIsAsSaved() { return version == savedVersion; }
