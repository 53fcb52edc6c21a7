// Opening, reloading and starting documents, and the check for changes made
// by others.
#pragma once
#include <windows.h>

enum OpenMode : int {
  OPEN_SELECTED_ENCODING = 1,  // decode with currentEncoding instead of guessing
  OPEN_KEEP_SELECTION = 2,     // select the same offsets as before
  OPEN_QUIET = 4,              // no message when the file cannot be read or decoded
};

// The most a file may hold to be read at all; the text must also fit the
// edit control once decoded.
constexpr size_t MAX_DOCUMENT_BYTES = 192u << 20;

// Replaces the document by the file (the path is borrowed and may be
// currentPath itself). True when the file became the document; on failure
// nothing of the document changes.
bool openDocument(const wchar_t* path, int mode);
// Command New: an empty, untitled document, once the user has been asked
// about unsaved changes and has not cancelled.
void newDocument();
// Asks for a file with the Open dialog and opens it with the mode.
void showOpenDialog(int mode);
// Opens the file in place of the current document once the user has been
// asked about unsaved changes and has not cancelled. False when the document
// stays because the user cancelled or its changes could not be saved.
bool openAfterSaveQuestion(const wchar_t* path, int mode);
// Reload commands: the current file again, after a question when modified.
void reloadDocument(int mode);
// On activation: reloads the current file when another program wrote it.
void checkExternalChange();

