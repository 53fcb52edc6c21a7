#include "search/search_commands.h"

#include <windows.h>

#include <algorithm>
#include <expected>
#include <optional>
#include <string>

#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/locked_document_text.h"
#include "editing/text_replacement.h"
#include "editing/undo_history.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "search/plain_search.h"
#include "search/search_settings.h"
#include "search/text_regex.h"

namespace {

// A search's answer: the match or none, or why there is no answer.
using SearchAnswer = std::expected<std::optional<TextMatch>, RegexFailure>;

// The first match of the search text starting at or after from.
SearchAnswer findForward(std::wstring_view text, int from) {
  const std::wstring& pattern = *searchSettings.searchText;
  const bool caseSensitive = searchSettings.caseSensitive;
  TextMatch match;
  if (searchSettings.useRegex) {
    const int start = regexFind(pattern, text, from, caseSensitive, &match.start, &match.end);
    if (start == REGEX_TOO_COMPLEX) return std::unexpected(RegexFailure::TOO_COMPLEX);
    if (start < 0) return std::nullopt;
    return match;
  }
  match.start = findPlain(text, pattern, from, caseSensitive);
  if (match.start < 0) return std::nullopt;
  match.end = match.start + static_cast<int>(pattern.size());
  return match;
}

// The last match that Find next, stepping from the text start, meets before `before`.
SearchAnswer findBackward(std::wstring_view text, int before) {
  const std::wstring& pattern = *searchSettings.searchText;
  const bool caseSensitive = searchSettings.caseSensitive;
  if (searchSettings.useRegex) return regexFindBefore(pattern, text, before, caseSensitive);
  int start = findPlainBefore(text, pattern, before, caseSensitive);
  if (start < 0) return std::nullopt;
  return TextMatch{start, start + static_cast<int>(pattern.size())};
}

// Says that the matcher gave up, over the window the user works in: the
// search dialog while it is open, else the main window.
void warnTooComplex(const wchar_t* text) {
  HWND active = GetActiveWindow();
  MessageBoxW(active ? active : editorWindow(), text, CAPTION_ERROR, MB_ICONWARNING);
}

// A pattern that does not compile finds nothing, like a search without a match.
void showMatch(const SearchAnswer& answer) {
  if (answer && *answer) {
    showRange(editControl, (*answer)->start, (*answer)->end);
  } else if (!answer && answer.error() == RegexFailure::TOO_COMPLEX) {
    warnTooComplex(TOO_COMPLEX_TO_SEARCH);
  } else {
    MessageBeep(MB_ICONINFORMATION);
  }
  editingEvents.stateChanged();
}

bool askForSearchText() {
  if (searchSettings.searchText) return false;
  SendMessageW(editorWindow(), WM_COMMAND, CMD_FIND, 0);
  return true;
}

}  // namespace

void findNext() {
  if (askForSearchText()) return;
  const Selection selection = selectionOf(editControl);
  // After a match, go on one character past its start, so overlapping matches come one by one.
  const int from = selection.start + (selection.end > selection.start ? 1 : 0);
  SearchAnswer answer;
  {
    LockedDocumentText document(editControl);
    answer = findForward(document.text(), from);
  }
  showMatch(answer);
}

void findPrevious() {
  if (askForSearchText()) return;
  const Selection selection = selectionOf(editControl);
  SearchAnswer answer;
  {
    LockedDocumentText document(editControl);
    answer = findBackward(document.text(), selection.start);
  }
  showMatch(answer);
}

// Without a selection the whole text is the range. It is not selected on the
// way: the range alone says what is replaced, the view stays where the user
// looks, and Undo brings back the caret rather than a selection of everything.
void replaceAllRequest() {
  const Selection selection = selectionOf(editControl);
  int rangeStart = selection.start, rangeEnd = selection.end;
  if (rangeEnd - rangeStart < 1) {
    rangeStart = 0;
    rangeEnd = GetWindowTextLengthW(editControl);
  }
  replaceAllInRange(rangeStart, rangeEnd, selection.start, selection.end,
                    searchSettings.searchText.value_or(L""),
                    searchSettings.replaceText.value_or(L""), searchSettings.caseSensitive,
                    searchSettings.useRegex);
}

void replaceAllInRange(int rangeStart, int rangeEnd, int keptStart, int keptEnd,
                       std::wstring_view pattern, std::wstring_view replacement,
                       bool caseSensitive, bool useRegex) {
  pushSnapshot();
  if (rangeStart < 0 || rangeEnd < 0) {
    const Selection selection = selectionOf(editControl);
    rangeStart = selection.start;
    rangeEnd = selection.end;
  }
  std::expected<std::wstring, RegexFailure> result;
  {
    LockedDocumentText document(editControl);
    const std::wstring_view text = document.text();
    // An empty document: the snapshot stays, and typing goes on in this undo step.
    if (text.empty()) return;
    const size_t end = std::min<size_t>(rangeEnd, text.size());
    const size_t start = std::min<size_t>(rangeStart, end);
    const std::wstring_view subject = text.substr(start, end - start);
    if (useRegex)
      result = regexReplaceAll(pattern, replacement, subject, caseSensitive);
    else
      result = replaceAllPlain(pattern, replacement, subject, caseSensitive);
  }
  if (result) {
    // Only the span from the first to the last change reaches the control.
    replaceRange(editControl, rangeStart, rangeEnd, *result);
    if (keptEnd - keptStart > 0)
      selectRange(editControl, rangeStart, rangeStart + static_cast<int>(result->size()));
    else
      selectRange(editControl, keptStart, keptEnd);
  } else {
    selectRange(editControl, keptStart, keptEnd);  // nothing changed, the user's selection included
  }
  endUndoStep();
  if (!result && result.error() == RegexFailure::TOO_COMPLEX)
    warnTooComplex((std::wstring(TOO_COMPLEX_TO_SEARCH) + NOTHING_REPLACED).c_str());
}
