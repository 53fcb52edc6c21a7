// The texts of the editor's message boxes and error reports, in one place.
// Texts with parts to fill in are built by the functions below.
#pragma once

#include <string>

#include "version.h"

// Captions.
constexpr wchar_t CAPTION_ERROR[] = L"Error";
// These arrays are constexpr at namespace scope, so every source that includes the header has its
// own copy and none clash at link time; the functions need inline for the same freedom.
constexpr wchar_t CAPTION_QUESTION[] = L"Question";
constexpr wchar_t CAPTION_WARNING[] = L"Warning";
constexpr wchar_t CAPTION_FATAL_ERROR[] = L"Fatal error";
constexpr wchar_t CAPTION_ABOUT[] = L"About Welo";

// The version is the one the file's properties and the package's name carry.
constexpr wchar_t ABOUT_TEXT[] =
    L"Welo\r\n\tVersion " WELO_VERSION_TEXT L"\r\n\tA plain-text editor for the keyboard and the screen reader";
constexpr wchar_t NO_WINDOW_CLASS[] = L"Couldn't register window class";

// The question about unsaved changes ends with what comes next.
inline std::wstring saveChangesQuestion(const std::wstring& name, const std::wstring& next) {
  // The question mark is added here, so next must be a bare phrase that fits after "before": a.txt
  // with NEXT_CLOSING gives "Do you want to save changes to a.txt before closing?"
  return L"Do you want to save changes to " + name + L" before " + next + L"?";
}
// The NEXT_ texts start in lower case and have no final stop because they land inside the sentence
// of saveChangesQuestion.
constexpr wchar_t NEXT_NEW_DOCUMENT[] = L"starting a new document";
constexpr wchar_t NEXT_CLOSING[] = L"closing";
constexpr wchar_t NEXT_ANOTHER_FILE[] = L"opening another file";
// For b.txt this gives "opening b.txt", which fits the next argument of saveChangesQuestion.
inline std::wstring nextOpening(const std::wstring& name) { return L"opening " + name; }

// Opening and reloading.
constexpr wchar_t OPEN_FAILED[] = L"Unable to open the file";
constexpr wchar_t OPEN_FAILED_NUL[] =
    L"Unable to open the file: it contains NUL characters, which the editor cannot show.";
constexpr wchar_t OPEN_FAILED_TOO_LARGE[] = L"Unable to open the file: it is too large for the editor.";
constexpr wchar_t ODD_BYTE_DROPPED[] =
    L"This file has an odd number of bytes, so read as UTF-16 its last byte is not part of "
    L"any character. The byte is not shown, and saving the file will not write it back.";
constexpr wchar_t RELOAD_QUESTION[] =
    L"Are you sure you want to reload the current file?\r\nYou are going to lose all "
    L"modifications made after its last save.";
constexpr wchar_t EXTERNAL_CHANGE_QUESTION[] =
    L"The currently opened file has been modified by another process. Would you "
    L"like to reload it?\r\nYou may lose unsaved work.";

// Dropped files.
inline std::wstring openAllDroppedQuestion(size_t count) {
  // A count of 3 asks about "all 3" files and "the other 2". The count is unsigned and must be at
  // least 1, since 0 - 1 would wrap to a huge number.
  return L"Open all " + std::to_wstring(count) +
         L" dropped files? The first opens in this window and each of the other " +
         std::to_wstring(count - 1) + L" in a new Welo window.";
}
inline std::wstring droppedFolderError(const std::wstring& name) {
  return L"Unable to open " + name + L": it is a folder, not a file.";
}

// Saving.
inline std::wstring saveFailedError(const std::wstring& path, const std::wstring& reason) {
  // The reason comes last and no full stop is added, so the sentence ends with whatever
  // punctuation the reason brings.
  return L"Unable to save the file " + path + L": " + reason;
}
// The number is printed in plain decimal: 1252 gives "The encoding 1252 is not available on this
// system."
inline std::wstring encodingUnavailableError(int encoding) {
  return L"The encoding " + std::to_wstring(encoding) + L" is not available on this system.";
}
inline std::wstring settingsNotSavedError(const std::wstring& path, const std::wstring& reason) {
  return L"Unable to save the settings to " + path + L": " + reason;
}
// A system error the system has no sentence for.
inline std::wstring systemErrorNumber(unsigned long error) { return L"error " + std::to_wstring(error); }

// The fatal error report, with or without the place of the backup.
constexpr wchar_t FATAL_ERROR_CLOSING[] =
    L"A fatal error occurred and the application must immediately be closed.\r\n";
inline std::wstring backupSavedIn(const std::wstring& where) {
  return L"A backup of the currently editing file has been saved in " + where + L".\r\n";
}
inline std::wstring crashReportSavedIn(const std::wstring& where) {
  return L"A report of the error has been saved in " + where + L".\r\n";
}
constexpr wchar_t NO_BACKUP_SAVED[] = L"No backup of the currently editing file could be saved.\r\n";
constexpr wchar_t FATAL_ERROR_APOLOGY[] = L"We are sorry for the inconvenience.";

// Recovery copies: the question at start, and what can go wrong with them.
constexpr wchar_t CAPTION_RECOVERY[] = L"Recover unsaved text";
inline std::wstring recoveryCopiesFailed(const std::wstring& folder, const std::wstring& reason) {
  return L"Unable to keep recovery copies in " + folder + L": " + reason;
}
inline std::wstring recoveryQuestion(size_t count, const std::wstring& list) {
  if (count == 1) return L"Welo ended before this text was saved. Restore it?\r\n\r\n" + list;
  return L"Welo ended before " + std::to_wstring(count) + L" texts were saved. Restore them? The first "
         L"opens in this window, each of the others in a new Welo window.\r\n\r\n" + list;
}
// One line of the question: "notes.txt, copied 2024-05-01 14:03, 1,234 characters".
inline std::wstring recoveryListLine(const std::wstring& name, const std::wstring& time, const std::wstring& size) {
  return name + L", copied " + time + L", " + size;
}
inline std::wstring characterCount(const std::wstring& digits, bool one) {
  return digits + (one ? L" character" : L" characters");
}
inline std::wstring moreRecoveryCopies(size_t count) { return L"and " + std::to_wstring(count) + L" more"; }
inline std::wstring changedSinceCopy(const std::wstring& name) {
  return name + L" has changed on disk since this copy was made. Saving will replace the file as it is now "
                L"with the restored text.";
}

// Pasting into the document.
constexpr wchar_t PASTE_TOO_LARGE[] = L"Unable to paste: the text is too large for the editor.";
constexpr wchar_t PASTE_NOT_ENOUGH_MEMORY[] =
    L"Unable to paste: there is not enough memory to show the text. Its lines may be too long.";

// Going to a line and searching.
constexpr wchar_t LINE_OUT_OF_RANGE[] = L"Line number out of range";
constexpr wchar_t REGEX_SYNTAX_ERROR[] = L"Syntax error in the regular expression";
constexpr wchar_t TOO_COMPLEX_TO_SEARCH[] = L"The regular expression is too complex to search this text";
// Starts with a full stop because it continues a message that lacks one, such as
// TOO_COMPLEX_TO_SEARCH.
constexpr wchar_t NOTHING_REPLACED[] = L". Nothing was replaced.";

// Script errors: the window that shows them, and the question about a script
// that holds the editor.
constexpr wchar_t SCRIPT_ERROR_LABEL[] = L"The following script error has occurred: ";
constexpr wchar_t CAPTION_SCRIPT_ERROR[] = L"Script error";
inline std::wstring stillRunningQuestion(unsigned long long seconds) {
  return L"A script has been running for " + std::to_wstring(seconds) + L" seconds. Stop it?";
}

// Errors raised in scripts, in the bytes scripts see.
constexpr char SCRIPT_INTERRUPTED[] = "script interrupted by the user";
// Lua's own text for its memory error.
constexpr char NOT_ENOUGH_MEMORY[] = "not enough memory";
constexpr char NO_MEMORY_FOR_SCRIPTS[] = "not enough memory to start the script engine";
constexpr char NO_PACKAGE_LIBRARY[] = "the package library is not available: ";
inline std::string textTooLargeError(const std::string& units, const std::string& limit) {
  return "text too large for the editor: " + units + " characters, the limit is " + limit;
}
constexpr char WINDOW_CLOSED[] = "the window is closed: its text cannot change";
constexpr char NUL_IN_TEXT[] = "text holds a NUL character (\\0), which the editor's windows cannot hold";
constexpr char UNSEEN_REFUSED[] = "text not changed: it would replace characters the script could not see.\n";
inline std::string unseenSurrogatesText(const std::string& names) {
  return "Halves of surrogate pairs standing alone cannot pass to scripts as UTF-8: " + names + ".";
}
inline std::string unseenAnsiText(const std::string& names) {
  return "The ANSI code page cannot pass them to scripts: " + names +
         ".\nscriptEncoding=65001 in welo.ini passes them as UTF-8.";
}
constexpr char NATIVE_FAILURE[] = "unexpected failure inside a native function";
constexpr char NO_BACKGROUND_THREAD[] = "unable to start a background thread";
// A lua_pushfstring format: the script's name, then why.
constexpr char SCRIPT_NOT_OPENED[] = "cannot open %s: %s";
constexpr char ERROR_WITHOUT_TEXT[] = "(error object without text)";
inline std::string errorObjectText(const char* typeName) {
  return std::string("(error object is a ") + typeName + " value)";
}

// What a script's wrong call is told (luaL_error and luaL_argerror texts).
constexpr char UNDEFINED_PROPERTY[] = "undefined property";
constexpr char ZERO_NOT_CORRECT[] = "0 is not a correct value";
constexpr char UNKNOWN_PROPERTY[] = "unknown property";
constexpr char UNMUTABLE_PROPERTY[] = "unmutable property";
constexpr char UNSUPPORTED_OPERATION[] = "unsupported operation";
constexpr char NO_MENU_COMMAND_LEFT[] = "no command id left for a menu item";
constexpr char SLEEP_TIME_NOT_POSITIVE[] = "sleep time must be>0";
constexpr char DIRECTORY_CLOSED[] = "Directory is closed";
constexpr char NOT_VALID_UTF8[] = "not valid UTF-8";
constexpr char PATTERN_WITHOUT_END[] = "missing end delimiter";
constexpr char INVALID_PATTERN_OPTIONS[] = "invalid pattern options";
// In char rather than wchar_t, unlike REGEX_SYNTAX_ERROR, because Lua's error functions take char
// strings.
constexpr char PATTERN_SYNTAX_ERROR[] = "syntax error in regular expression";

// Texts the editor's own dialogs take from code.
constexpr wchar_t TITLE_SEARCH_AND_REPLACE[] = L"Search and replace";
constexpr wchar_t TITLE_FIND[] = L"Find";
// The ampersand marks the next letter as the access key, here Alt+A; Find and Close use F and C,
// so the three stay distinct.
constexpr wchar_t BUTTON_REPLACE_ALL[] = L"Replace &all";
constexpr wchar_t BUTTON_FIND[] = L"&Find";
constexpr wchar_t BUTTON_CLOSE[] = L"&Close";
