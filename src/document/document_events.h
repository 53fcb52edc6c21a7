// What the document's opening and saving tell the layers above. They install
// their handlers at start; until then every handler does nothing and gives
// the default outcome.
#pragma once
#include <string>

// What onBeforeOpen and onBeforeSave decide about the text.
struct FilterOutcome {
  enum Kind { KEEP, CANCEL, REPLACE };
  Kind kind = KEEP;
  std::wstring text;  // the new text for REPLACE (may be empty)
};

// Applies an outcome to the text it was raised for: false for CANCEL (stop
// silently), the new text for REPLACE, true otherwise. So the open and save
// paths can write `if (!applyFilterOutcome(documentEvents.beforeOpen(path, text.c_str()), text))`.
bool applyFilterOutcome(FilterOutcome outcome, std::wstring& text);

struct DocumentEvents {
  // The document now has this path (null: untitled): title and recent files follow.
  void (*pathChanged)(const wchar_t* path);
  // The encoding, line ending or indentation was set: the Format menu follows.
  void (*formatChanged)();
  // Command New, once the text is emptied, the history reset and the title updated.
  void (*afterNew)();
  // Opening, once the text is in the editor and encoding, title, recent files
  // and status line are updated.
  void (*afterOpen)(const wchar_t* path);
  // Saving, once the file is written and title, recent files and the modified flag are updated.
  void (*afterSave)(const wchar_t* path);
  // path is null for an untitled document. Raised when the main window closes
  // (after the save question, unless cancelled) and when a file is opened or
  // reloaded over a named document (after reading, before beforeOpen).
  void (*beforeClose)(const wchar_t* path);
  // Every open or reload, after decoding and the CR LF conversion, before the
  // text goes into the editor.
  FilterOutcome (*beforeOpen)(const wchar_t* path, const wchar_t* text);
  // Every save, before the text is converted to the document's line ending and encoding.
  FilterOutcome (*beforeSave)(const wchar_t* path, const wchar_t* text);
};

extern DocumentEvents documentEvents;
