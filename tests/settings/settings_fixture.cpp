/*
 * Supplies the reset and file helpers that the settings tests share. SetUp copies the globals
 * documentState and recentFiles before resetSettings changes them, and TearDown copies them back.
 * Only these variables are restored; menus and controls keep whatever a test did to them.
 */
#include "settings_fixture.h"
#include "document/document_state.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

void resetSettings() {
  const DocumentState defaults;
  documentState.options = defaults.options;
  std::copy(std::begin(defaults.fontFace), std::end(defaults.fontFace), documentState.fontFace);
  documentState.fontSize = defaults.fontSize;
  documentState.scriptEncoding = defaults.scriptEncoding;
  documentState.autoRecovery = defaults.autoRecovery;
  // Default and current values are reset in pairs, so the open document agrees with the settings.
  documentState.defaultEncoding = documentState.currentEncoding = 0;
  documentState.defaultLineEnding = documentState.currentLineEnding = 0;
  documentState.defaultTabSpaces = documentState.tabSpaces = 0;
  std::fill(std::begin(recentFiles), std::end(recentFiles), RecentFileEntry{});
}

std::wstring temporaryPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  return std::wstring(folder) + name;
}

// Binary mode keeps "\r\n" as two bytes. A file that can't be opened gives an empty string, just
// as an empty file does.
std::string fileBytes(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void SettingsTest::SetUp() {
  savedDocument_ = documentState;
  std::copy(std::begin(recentFiles), std::end(recentFiles), savedRecent_);
  resetSettings();
}

void SettingsTest::TearDown() {
  documentState = savedDocument_;
  std::copy(std::begin(savedRecent_), std::end(savedRecent_), recentFiles);
}
