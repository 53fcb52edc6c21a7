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
#include "resources/messages.h"

namespace {

// Why the text could not be written, or no value once it is.
std::optional<std::wstring> writeDocument(const std::wstring& path, const std::wstring& text) {
  std::optional<std::string> bytes = encodeDocument(text, documentState.currentLineEnding, documentState.currentEncoding);
  if (!bytes)
    return encodingUnavailableError(documentState.currentEncoding);
  const bool written = writeFileSafely(path.c_str(), [&bytes](const wchar_t* target) {
    return writeWholeFile(target, bytes->data(), bytes->size());
  });
  if (written) return std::nullopt;
  return systemErrorText(GetLastError());
}

SaveResult saveFailed(const std::wstring& path, const std::wstring& reason) {
  const std::wstring message = saveFailedError(path, reason);
  MessageBoxW(editorWindow(), message.c_str(), CAPTION_ERROR, MB_ICONERROR);
  return SaveResult::failed;
}

}  // namespace

SaveResult saveDocument(const wchar_t* path) {
  // Made full now, so neither a relative name nor a later change of the
  // current folder can send the text anywhere else.
  const std::optional<std::wstring> full = fullPath(path);
  if (!full) return saveFailed(path, systemErrorText(GetLastError()));
  const std::wstring& file = *full;
  std::wstring text = controlText(editControl);
  // The layers above may replace the text or refuse the save.
  if (!applyFilterOutcome(documentEvents.beforeSave(file.c_str(), text.c_str()), text))
    return SaveResult::cancelled;
  if (std::optional<std::wstring> reason = writeDocument(file, text)) return saveFailed(file, *reason);
  documentState.currentPath = file;
  documentEvents.pathChanged(file.c_str());
  SendMessageW(editControl, EM_SETMODIFY, FALSE, 0);
  documentState.lastLoadTime = static_cast<std::uint32_t>(unixTimeNow());
  noteLoadedFile(file.c_str());
  documentEvents.afterSave(file.c_str());
  return SaveResult::written;
}

SaveResult saveDocumentAs() {
  const wchar_t* current = documentState.currentPath ? documentState.currentPath->c_str() : nullptr;
  std::optional<std::wstring> name = chooseFileName(current, L"SAve as", false);
  const SaveResult result = name ? saveDocument(name->c_str()) : SaveResult::cancelled;
  SetFocus(editControl);
  return result;
}

SaveResult saveCurrentDocument() {
  if (documentState.currentPath) return saveDocument(documentState.currentPath->c_str());
  return saveDocumentAs();
}

bool confirmSaveChanges(const std::wstring& next) {
  if (!SendMessageW(editControl, EM_GETMODIFY, 0, 0)) return true;
  const std::wstring question = saveChangesQuestion(
      shownName(documentState.currentPath ? documentState.currentPath->c_str() : nullptr), next);
  int answer = MessageBoxW(editorWindow(), question.c_str(), CAPTION_QUESTION, MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) return saveCurrentDocument() == SaveResult::written;
  return true;
}
