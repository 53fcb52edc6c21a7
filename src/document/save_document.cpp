#include "document/save_document.h"

#include <windows.h>

#include <optional>
#include <string>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "document/document_codec.h"
#include "document/file_access.h"
#include "document/file_dialog.h"
#include "script/editor_events.h"
#include "settings/recent_files.h"
#include "editing/edit_control.h"

namespace {

// Scripts' onBeforeSave: it may replace the text or refuse the save (false).
bool filterOutgoingText(const std::wstring& path, std::wstring& text) {
  return applyFilterOutcome(raiseBeforeSave(path.c_str(), text.c_str()), text);
}
// Scripts' onAfterSave.
void announceSaved(const std::wstring& path) { raiseAfterSave(path.c_str()); }

bool writeDocument(const std::wstring& path, const std::wstring& text) {
  std::optional<std::string> bytes = encodeDocument(text, editor.currentLineEnding, editor.currentEncoding);
  if (!bytes) return false;
  return writeFileSafely(path.c_str(), [&bytes](const wchar_t* target) {
    return writeWholeFile(target, bytes->data(), bytes->size());
  });
}

}  // namespace

SaveResult saveDocument(const wchar_t* path) {
  const std::wstring file(path);
  std::wstring text = controlText(editor.editControl);
  if (!filterOutgoingText(file, text)) return SaveResult::cancelled;
  if (!writeDocument(file, text)) {
    MessageBoxW(editor.mainWindow, L"Unable to save the file", L"Error", MB_ICONERROR);
    return SaveResult::failed;
  }
  setDocumentPath(file.c_str());
  updateRecentFiles(file.c_str());
  SendMessageW(editor.editControl, EM_SETMODIFY, FALSE, 0);
  editor.lastLoadTime = static_cast<std::uint32_t>(unixTimeNow());
  announceSaved(file);
  return SaveResult::written;
}

SaveResult saveDocumentAs() {
  const wchar_t* current = editor.currentPath ? editor.currentPath->c_str() : nullptr;
  std::optional<std::wstring> name = chooseFileName(current, L"SAve as", false);
  const SaveResult result = name ? saveDocument(name->c_str()) : SaveResult::cancelled;
  SetFocus(editor.editControl);
  return result;
}

SaveResult saveCurrentDocument() {
  if (editor.currentPath) return saveDocument(editor.currentPath->c_str());
  return saveDocumentAs();
}
