#include "settings_fixture.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

void resetSettings() {
  const EditorState defaults;
  editor.options = defaults.options;
  std::copy(std::begin(defaults.fontFace), std::end(defaults.fontFace), editor.fontFace);
  editor.fontSize = defaults.fontSize;
  editor.scriptEncoding = defaults.scriptEncoding;
  editor.defaultEncoding = editor.currentEncoding = 0;
  editor.defaultLineEnding = editor.currentLineEnding = 0;
  editor.defaultTabSpaces = editor.tabSpaces = 0;
  std::fill(std::begin(recentFiles), std::end(recentFiles), RecentFileEntry{});
}

std::wstring temporaryPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  return std::wstring(folder) + name;
}

std::string fileBytes(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void SettingsTest::SetUp() {
  savedEditor_ = editor;
  std::copy(std::begin(recentFiles), std::end(recentFiles), savedRecent_);
  resetSettings();
}

void SettingsTest::TearDown() {
  editor = savedEditor_;
  std::copy(std::begin(savedRecent_), std::end(savedRecent_), recentFiles);
}
