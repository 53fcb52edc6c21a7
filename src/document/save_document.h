// Saving the document in its encoding and line-ending convention.
#pragma once
#include <string>

enum class SaveResult {
  WRITTEN,    // the file holds the document now
  CANCELLED,  // the user or a script chose not to save, or a save was already running; nothing was shown
  FAILED,     // "Unable to save the file" was shown; the document is as it was
};

// Writes the document to path (borrowed; may be currentPath itself), with
// the edits onBeforeSave made, or the text it returned. The document counts
// as saved only when it holds what was written.
SaveResult saveDocument(const wchar_t* path);
// Asks for a file name, then saves under it.
SaveResult saveDocumentAs();
// Save: to currentPath, or through Save as for an untitled document.
SaveResult saveCurrentDocument();
// Asks to save a modified document before what comes next ("closing",
// "opening notes.txt"). False when the user cancelled, or chose to save and
// the file was not written.
bool confirmSaveChanges(const std::wstring& next);
// Whether that question is open now (its own message loop runs).
bool askingToSaveChanges();
