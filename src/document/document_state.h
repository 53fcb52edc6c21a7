// The process-wide record of the document and the settings that shape it:
// nothing in it is a window, so every layer can read it.
#pragma once
#include <optional>
#include <string>

#include "document/unix_seconds.h"

enum OptionFlags : int {
  OPTION_AUTO_LINE_WRAP = 1,
  OPTION_AUTO_RELOAD = 2,
  OPTION_SMART_HOME = 4,
  OPTION_FOLLOW_INDENTATION = 8,
  OPTION_SHOW_STATUS_BAR = 16,
};

constexpr int FONT_FACE_UNITS = 32;  // with the terminator
constexpr int INDENT_UNITS = 8;

struct DocumentState {
  int options = OPTION_AUTO_RELOAD | OPTION_SMART_HOME | OPTION_FOLLOW_INDENTATION | OPTION_SHOW_STATUS_BAR;
  wchar_t fontFace[FONT_FACE_UNITS] = L"Courier new";
  int fontSize = 12;
  std::wstring configPath;  // beside the executable

  // The current document's full path; empty optional for an untitled document.
  std::optional<std::wstring> currentPath;
  int currentEncoding = 0;
  int currentLineEnding = 0;
  int tabSpaces = 0;
  // "^" followed by one indentation level, so it reads both as a line-start
  // pattern (indentPattern) and as the text to insert (indentString()).
  wchar_t indentPattern[INDENT_UNITS + 2] = L"^\t";
  int defaultEncoding = 0;
  int defaultLineEnding = 0;
  int defaultTabSpaces = 0;
  // The encoding of every text between the editor and scripts: 65001 for
  // UTF-8, anything else the ANSI code page. Read once, written back as read.
  int scriptEncoding = 0;
  UnixSeconds lastLoadTime = 0;  // the last open or save
  // The document's file as it was when last opened or saved: its size and
  // write time (seconds since 1970), 0 and 0 for none.
  std::uint64_t loadedFileSize = 0;
  UnixSeconds loadedFileWriteTime = 0;
  // Whether recovery copies of unsaved changes are kept (recovery_copies.h).
  int autoRecovery = 1;

  const wchar_t* indentString() const { return indentPattern + 1; }
  bool option(int flag) const { return (options & flag) != 0; }
};

extern DocumentState documentState;
