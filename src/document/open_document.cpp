#include "document/open_document.h"

#include <optional>

#include "document/document_codec.h"
#include "document/document_events.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/file_dialog.h"
#include "document/format_setters.h"
#include "document/recovery_copies.h"
#include "document/save_document.h"
#include "document/shown_name.h"
#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/text_replacement.h"
#include "editing/undo_history.h"
#include "resources/messages.h"

namespace {

// True when there is nothing to lose, or the user agrees to lose it.
bool mayDiscardChanges(const wchar_t* question) {
  return !isModified(editControl) ||
         MessageBoxW(editorWindow(), question, CAPTION_QUESTION, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void showError(const wchar_t* text) {
  MessageBoxW(editorWindow(), text, CAPTION_ERROR, MB_ICONERROR);
}

// False when the text cannot become the document. The two refusals are
// always told, quiet or not: the file is there, it just cannot be edited.
bool acceptDecoded(DecodeStatus status, int mode) {
  switch (status) {
    case DecodeStatus::OK: return true;
    case DecodeStatus::UNCONVERTIBLE:
      if (!(mode & OPEN_QUIET)) showError(OPEN_FAILED);
      return false;
    case DecodeStatus::CONTAINS_NUL:
      showError(OPEN_FAILED_NUL);
      return false;
    case DecodeStatus::TOO_LARGE:
      showError(OPEN_FAILED_TOO_LARGE);
      return false;
  }
  return false;
}

DecodedDocument failedLoad(DecodeStatus status) {
  DecodedDocument document;
  document.status = status;
  return document;
}

DecodedDocument loadFile(const wchar_t* path, int mode) {
  FileBytes file = readWholeFile(path, MAX_DOCUMENT_BYTES);
  if (file.status == ReadStatus::TOO_LARGE) return failedLoad(DecodeStatus::TOO_LARGE);
  if (file.status != ReadStatus::OK) return failedLoad(DecodeStatus::UNCONVERTIBLE);
  std::optional<int> encoding;
  if (mode & OPEN_SELECTED_ENCODING) encoding = documentState.currentEncoding;
  return decodeDocument(file.bytes(), file.size, encoding, EDIT_TEXT_LIMIT);
}

// A reload of a file that changed in one place changes only that place.
void showText(const std::wstring& text, bool keepSelection) {
  HWND edit = editControl;
  Selection selection = selectionOf(edit);
  replaceWholeText(edit, text);
  setModified(edit, false);
  if (!keepSelection) selection = {};
  showRange(edit, selection.start, selection.end);
}

// Said once as the file opens, since the next save writes the text without it.
void tellDroppedLastByte() {
  MessageBoxW(editorWindow(), ODD_BYTE_DROPPED, CAPTION_WARNING, MB_ICONWARNING);
}

// Clears the auto-reload bit while it lives, so the activations that a
// message box causes do not run the check again from inside it.
struct AutoReloadPause {
  AutoReloadPause() { documentState.options &= ~OPTION_AUTO_RELOAD; }
  ~AutoReloadPause() { documentState.options |= OPTION_AUTO_RELOAD; }
};

}  // namespace

bool openDocument(const wchar_t* path, int mode) {
  // A copy, made full: the path may be currentPath or a recent entry, both
  // replaced below, and every later use of the file (save, reload, the check
  // for outside changes, other instances) must name it whatever the current
  // folder becomes.
  const std::optional<std::wstring> full = fullPath(path);
  if (!full) return acceptDecoded(DecodeStatus::UNCONVERTIBLE, mode);
  const std::wstring& file = *full;
  DecodedDocument document = loadFile(file.c_str(), mode);
  if (!acceptDecoded(document.status, mode)) return false;
  if (documentState.currentPath) documentEvents.beforeClose(documentState.currentPath->c_str());
  // The layers above may replace the text or refuse the open.
  if (!applyFilterOutcome(documentEvents.beforeOpen(file.c_str(), document.text.c_str()), document.text))
    return false;

  showText(document.text, (mode & OPEN_KEEP_SELECTION) != 0);
  setEncoding(document.encoding);
  setLineEnding(document.lineEnding);
  // Undo must not bring another file's text back under this file's name.
  resetUndoHistory();
  documentState.currentPath = file;
  documentEvents.pathChanged(file.c_str());
  editingEvents.stateChanged();
  // Loaded before any box shows: the activation that follows a box must not
  // take the file for changed by another program.
  documentState.lastLoadTime = unixTimeNow();
  if (document.droppedLastByte) tellDroppedLastByte();
  noteLoadedFile(file.c_str());
  documentEvents.afterOpen(file.c_str());
  return true;
}

void showOpenDialog(int mode) {
  std::optional<std::wstring> name = chooseFileName(nullptr, L"Open", true);
  if (name) openDocument(name->c_str(), mode);
  SetFocus(editControl);
}

void newDocument() {
  if (!confirmSaveChanges(NEXT_NEW_DOCUMENT)) return;
  resetUndoHistory();
  SetWindowTextW(editControl, L"");
  documentState.currentPath.reset();
  documentEvents.pathChanged(nullptr);
  editingEvents.stateChanged();
  noteLoadedFile(nullptr);
  documentEvents.afterNew();
}

bool openAfterSaveQuestion(const wchar_t* path, int mode) {
  const std::wstring file(path);
  if (!confirmSaveChanges(nextOpening(shownName(file.c_str())))) return false;
  openDocument(file.c_str(), mode);
  return true;
}

void reloadDocument(int mode) {
  if (!documentState.currentPath) return;
  if (!mayDiscardChanges(RELOAD_QUESTION)) return;
  openDocument(documentState.currentPath->c_str(), mode);
}

void checkExternalChange() {
  if (!documentState.currentPath) return;
  const UnixSeconds written = fileWriteTime(documentState.currentPath->c_str());
  if (written <= documentState.lastLoadTime) return;
  AutoReloadPause pause;
  if (!mayDiscardChanges(EXTERNAL_CHANGE_QUESTION)) return;
  openDocument(documentState.currentPath->c_str(), OPEN_SELECTED_ENCODING | OPEN_KEEP_SELECTION);
}
