// The settings file "welo.ini" beside the executable: read once at start-up,
// written once at a normal exit. UTF-8 text; a file that is not UTF-8 is
// read in the ANSI code page, as files were written before.
#pragma once
#include <optional>
#include <string>

// A line longer than this (its line end included) is read as several lines.
constexpr size_t CONFIGURATION_LINE_BYTES = 510;

// Fills the editor settings and the recent files from the file at path.
// A file that cannot be opened leaves every value as it was.
void readConfiguration(const wchar_t* path);
// The same, from the file's contents.
void readConfigurationText(const std::string& text);
// Writes the current settings in place of the file's old content, which
// stays whole when they cannot be written. False then, and GetLastError
// tells why.
bool writeConfiguration(const wchar_t* path);
// Writes the settings at exit; when that fails, tells the user once.
void saveConfigurationAtExit(const wchar_t* path);
// The file's contents for the current settings.
std::string configurationText();
// The UTF-8 bytes of text, only when reading them back gives exactly text
// (a half of a surrogate pair standing alone has no UTF-8 form).
std::optional<std::string> exactUtf8Bytes(const wchar_t* text);
