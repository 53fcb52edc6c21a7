#include "document/open_document.h"

#include <optional>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "document/document_codec.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/file_dialog.h"
#include "document/format_setters.h"
#include "document/other_instances.h"
#include "editing/edit_control.h"
#include "editing/text_replacement.h"
#include "editing/undo_history.h"
#include "resources/messages.h"
#include "script/editor_events.h"
#include "settings/recent_files.h"

namespace {

bool isModified() { return SendMessageW(editControl, EM_GETMODIFY, 0, 0) != 0; }

// True when there is nothing to lose, or the user agrees to lose it.
bool mayDiscardChanges(const wchar_t* question) {
  return !isModified() ||
         MessageBoxW(editor.mainWindow, question, CAPTION_QUESTION, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void showError(const wchar_t* text) {
  MessageBoxW(editor.mainWindow, text, CAPTION_ERROR, MB_ICONERROR);
}

// False when the text cannot become the document. The two refusals are
// always told, quiet or not: the file is there, it just cannot be edited.
bool acceptDecoded(DecodeStatus status, int mode) {
  switch (status) {
    case DecodeStatus::ok: return true;
    case DecodeStatus::unconvertible:
      if (!(mode & OPEN_QUIET)) showError(OPEN_FAILED);
      return false;
    case DecodeStatus::containsNul:
      showError(OPEN_FAILED_NUL);
      return false;
    case DecodeStatus::tooLarge:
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
  if (file.status == ReadStatus::tooLarge) return failedLoad(DecodeStatus::tooLarge);
  if (file.status != ReadStatus::ok) return failedLoad(DecodeStatus::unconvertible);
  std::optional<int> encoding;
  if (mode & OPEN_SELECTED_ENCODING) encoding = documentState.currentEncoding;
  return decodeDocument(file.bytes(), file.size, encoding, EDIT_TEXT_LIMIT);
}

// Scripts' onBeforeClose for the document being replaced.
void announceClosing(const std::wstring& path) { raiseBeforeClose(path.c_str()); }
// Scripts' onBeforeOpen: it may replace the text or refuse the open (false).
bool filterIncomingText(const std::wstring& path, std::wstring& text) {
  return applyFilterOutcome(raiseBeforeOpen(path.c_str(), text.c_str()), text);
}
// Scripts' onAfterOpen.
void announceOpened(const std::wstring& path) { raiseAfterOpen(path.c_str()); }

// A reload of a file that changed in one place changes only that place.
void showText(const std::wstring& text, bool keepSelection) {
  HWND edit = editControl;
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  replaceWholeText(edit, text);
  SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
  if (!keepSelection) start = end = 0;
  SendMessageW(edit, EM_SETSEL, start, end);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

// Said once as the file opens, since the next save writes the text without it.
void tellDroppedLastByte() {
  MessageBoxW(editor.mainWindow, ODD_BYTE_DROPPED, CAPTION_WARNING, MB_ICONWARNING);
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
  if (!full) return acceptDecoded(DecodeStatus::unconvertible, mode);
  const std::wstring& file = *full;
  if (mode & OPEN_NEW_INSTANCE) {
    startNewInstance(file.c_str());
    return false;
  }
  if (mode & OPEN_ASK_INSTANCES) leaveToInstanceThatHas(file.c_str());

  DecodedDocument document = loadFile(file.c_str(), mode);
  if (!acceptDecoded(document.status, mode)) return false;
  if (documentState.currentPath) announceClosing(*documentState.currentPath);
  if (!filterIncomingText(file, document.text)) return false;

  showText(document.text, (mode & OPEN_KEEP_SELECTION) != 0);
  setEncoding(document.encoding);
  setLineEnding(document.lineEnding);
  // Undo must not bring another file's text back under this file's name.
  resetUndoHistory();
  setDocumentPath(file.c_str());
  updateRecentFiles(file.c_str());
  updateStatusLine();
  if (document.droppedLastByte) tellDroppedLastByte();
  documentState.lastLoadTime = static_cast<std::uint32_t>(unixTimeNow());
  announceOpened(file);
  return true;
}

void showOpenDialog(int mode) {
  std::optional<std::wstring> name = chooseFileName(nullptr, L"Open", true);
  if (name) openDocument(name->c_str(), mode);
  SetFocus(editControl);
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
  const auto written = static_cast<std::uint32_t>(fileWriteTime(documentState.currentPath->c_str()));
  if (written <= documentState.lastLoadTime) return;
  AutoReloadPause pause;
  if (!mayDiscardChanges(EXTERNAL_CHANGE_QUESTION)) return;
  openDocument(documentState.currentPath->c_str(), OPEN_SELECTED_ENCODING | OPEN_KEEP_SELECTION);
}

void acceptOpenRequest(const std::wstring& path) {
  if (!isModified()) {
    openDocument(path.c_str(), OPEN_QUIET);
    return;
  }
  // The message only says that a request waits: any process can post it,
  // so the request itself stays here.
  editor.openRequests.push_back(path);
  if (!PostMessageW(editor.mainWindow, WM_USER, UM_OPEN_REQUEST, 0)) editor.openRequests.pop_back();
}

void openRequestedDocument() {
  if (editor.openRequests.empty()) return;
  const std::wstring path = std::move(editor.openRequests.front());
  editor.openRequests.pop_front();
  openAfterSaveQuestion(path.c_str(), OPEN_QUIET);
}
