#include "document/save_document.h"

#include <windows.h>

#include <optional>
#include <string>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "document/document_codec.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/file_dialog.h"
#include "editing/edit_control.h"
#include "resources/messages.h"
#include "script/editor_events.h"
#include "settings/recent_files.h"

namespace {

// Scripts' onBeforeSave: it may replace the text or refuse the save (false).
bool filterOutgoingText(const std::wstring& path, std::wstring& text) {
  return applyFilterOutcome(raiseBeforeSave(path.c_str(), text.c_str()), text);
}
// Scripts' onAfterSave.
void announceSaved(const std::wstring& path) { raiseAfterSave(path.c_str()); }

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
  MessageBoxW(editor.mainWindow, message.c_str(), CAPTION_ERROR, MB_ICONERROR);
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
  if (!filterOutgoingText(file, text)) return SaveResult::cancelled;
  if (std::optional<std::wstring> reason = writeDocument(file, text)) return saveFailed(file, *reason);
  setDocumentPath(file.c_str());
  updateRecentFiles(file.c_str());
  SendMessageW(editControl, EM_SETMODIFY, FALSE, 0);
  documentState.lastLoadTime = static_cast<std::uint32_t>(unixTimeNow());
  announceSaved(file);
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
