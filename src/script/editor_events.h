// The editor events: one raiser per event, called at fixed points of the
// editor's work, each giving back what the script's handler decided.
// Every raiser runs on the UI thread and does nothing (returning the default
// outcome) when no handler is set. Texts reach scripts as script text
// (script_text.h).
#pragma once
#include <windows.h>

#include <string>

#include "document/document_events.h"
#include "editing/editing_events.h"

// Command New, once the text is emptied, the history reset and the title updated.
void raiseAfterNew();
// Opening, once the text is in the editor and encoding, title, recent files
// and status line are updated.
void raiseAfterOpen(const wchar_t* path);
// Saving, once the file is written and title, recent files and the modified flag are updated.
void raiseAfterSave(const wchar_t* path);
// path is null for an untitled document. Raised when the main window closes
// (after the save question, unless cancelled) and when a file is opened or
// reloaded over a named document (after reading, before raiseBeforeOpen).
void raiseBeforeClose(const wchar_t* path);
// Every open or reload, after decoding and the CR LF conversion, before the
// text goes into the editor. text stays readable by the handler through
// window.contextString during the call.
FilterOutcome raiseBeforeOpen(const wchar_t* path, const wchar_t* text);
// Every save, before the text is converted to the document's line ending and encoding.
FilterOutcome raiseBeforeSave(const wchar_t* path, const wchar_t* text);
// Enter with follow indentation, after the line break and the copied
// indentation are typed: line is the text of the line Enter was pressed on
// (length units, not terminated), lineIndex its 0-based index.
EnterOutcome raiseEnter(const wchar_t* line, int length, int lineIndex);
// Up or Down released in the editor: modifierKeys (1 Shift, 2 Ctrl, 4 Alt),
// plus 32 for Up.
void raiseUpDown(int modifierBits);
// Sets every handler of documentEvents (but pathChanged and formatChanged) and editingEvents
// (but stateChanged) to the raiser above. Called by the host as it starts.
void installEditorEvents();
