#include "document/save_document.h"

#include <windows.h>

#include <optional>
#include <string>

#include "document/document_codec.h"
#include "document/document_events.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/file_dialog.h"
#include "document/recovery_copies.h"
#include "document/shown_name.h"
#include "editing/edit_control.h"
#include "editing/locked_document_text.h"
#include "resources/messages.h"

namespace {

// Why the text could not be written, or no value once it is.
std::optional<std::wstring> writeDocument(const std::wstring& path, const std::wstring& text) {
  std::optional<std::string> bytes = encodeDocument(text, documentState.currentLineEnding, documentState.currentEncoding);
  if (!bytes)
    return encodingUnavailableError(documentState.currentEncoding);
  // The lambda writes to the name it is handed, not to path, so writeFileSafely decides where the
  // bytes go.
  const bool written = writeFileSafely(path.c_str(), [&bytes](const wchar_t* target) {
    return writeWholeFile(target, bytes->data(), bytes->size());
  });
  if (written) return std::nullopt;
  // Read directly after the failed write, before another system call can replace the error code.
  return systemErrorText(GetLastError());
}

SaveResult saveFailed(const std::wstring& path, const std::wstring& reason) {
  const std::wstring message = saveFailedError(path, reason);
  MessageBoxW(editorWindow(), message.c_str(), CAPTION_ERROR, MB_ICONERROR);
  return SaveResult::FAILED;
}

// Set for a scope.
class Flag {
 public:
  explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
  ~Flag() { flag_ = false; }
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

 private:
  bool& flag_;
};

// A save started while one runs (from its onBeforeSave, say) would write
// first and then be overwritten with the older text: it is refused.
bool saving = false;
// The question whether to save changes is open.
bool asking = false;

// What a save writes once the layers above have seen the text, and whether
// the document then holds exactly what is written.
struct SavedText {
  std::wstring text;
  bool isDocument = true;
  bool sameDocument = true;  // false: the handler put another file or a new document in its place
};

// The text the save started with may have been edited meanwhile: the edits
// are saved. A replacement the layers above return is written as it is;
// when the document was edited as well, it stays modified.
std::optional<SavedText> filteredText(const std::wstring& file) {
  SavedText saved{controlText(editControl)};
  const std::optional<std::wstring> pathBefore = documentState.currentPath;
  FilterOutcome outcome = documentEvents.beforeSave(file.c_str(), saved.text.c_str());
  if (outcome.kind == FilterOutcome::CANCEL) return std::nullopt;
  saved.sameDocument = documentState.currentPath == pathBefore;
  const bool edited = saved.sameDocument && LockedDocumentText(editControl).text() != saved.text;
  if (outcome.kind == FilterOutcome::REPLACE) {
    saved.text = std::move(outcome.text);
    // Edited and returned alike (the text trimmed on the screen as in the
    // file), the document holds what is written.
    saved.isDocument = saved.sameDocument && (!edited || LockedDocumentText(editControl).text() == saved.text);
  } else if (edited) {
    saved.text = controlText(editControl);
  }
  return saved;
}

}  // namespace

SaveResult saveDocument(const wchar_t* path) {
  if (saving) return SaveResult::CANCELLED;
  const Flag inProgress(saving);
  // Made full now, so neither a relative name nor a later change of the
  // current folder can send the text anywhere else.
  const std::optional<std::wstring> full = fullPath(path);
  if (!full) return saveFailed(path, systemErrorText(GetLastError()));
  const std::wstring& file = *full;
  const std::optional<SavedText> saved = filteredText(file);
  if (!saved) return SaveResult::CANCELLED;
  if (std::optional<std::wstring> reason = writeDocument(file, saved->text)) return saveFailed(file, *reason);
  if (!saved->sameDocument) return SaveResult::WRITTEN;  // the file is written; the document now is another
  documentState.currentPath = file;
  documentEvents.pathChanged(file.c_str());
  documentState.lastLoadTime = unixTimeNow();
  if (saved->isDocument) {
    setModified(editControl, false);
    noteLoadedFile(file.c_str());
  } else {
    noteWrittenFile(file.c_str());
  }
  documentEvents.afterSave(file.c_str());
  return SaveResult::WRITTEN;
}

SaveResult saveDocumentAs() {
  if (saving) return SaveResult::CANCELLED;
  const wchar_t* current = documentState.currentPath ? documentState.currentPath->c_str() : nullptr;
  std::optional<std::wstring> name = chooseFileName(current, L"Save as", false);
  const SaveResult result = name ? saveDocument(name->c_str()) : SaveResult::CANCELLED;
  SetFocus(editControl);
  return result;
}

SaveResult saveCurrentDocument() {
  if (documentState.currentPath) return saveDocument(documentState.currentPath->c_str());
  return saveDocumentAs();
}

bool askingToSaveChanges() { return asking; }

bool confirmSaveChanges(const std::wstring& next) {
  if (!isModified(editControl)) return true;
  const std::wstring question = saveChangesQuestion(
      shownName(documentState.currentPath ? documentState.currentPath->c_str() : nullptr), next);
  int answer;
  {
    const Flag askingNow(asking);
    answer = MessageBoxW(editorWindow(), question.c_str(), CAPTION_QUESTION, MB_YESNOCANCEL | MB_ICONWARNING);
  }
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) return saveCurrentDocument() == SaveResult::WRITTEN;
  return true;
}
