#include "settings/configuration.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "document/document_state.h"
#include "document/file_access.h"
#include "document/text_conversion.h"
#include "document/utf8_sequences.h"
#include "editing/edit_control.h"
#include "resources/messages.h"
#include "settings/recent_files.h"

namespace {

// Ties a key to the int member of documentState it stands for, so that the reader and the writer
// both reach the value through documentState.*field.
struct NumberKey {
  const char* name;
  int DocumentState::*field;
};

// In the order the writer puts them.
constexpr NumberKey DEFAULT_KEYS[] = {
    {"defaultEncoding", &DocumentState::defaultEncoding},
    {"defaultLineEnding", &DocumentState::defaultLineEnding},
    {"defaultTabSpaces", &DocumentState::defaultTabSpaces},
};
constexpr NumberKey FONT_SIZE_KEY = {"fontSize", &DocumentState::fontSize};
constexpr NumberKey SCRIPT_ENCODING_KEY = {"scriptEncoding", &DocumentState::scriptEncoding};
constexpr NumberKey AUTO_RECOVERY_KEY = {"autoRecovery", &DocumentState::autoRecovery};
constexpr char FONT_FACE_KEY[] = "fontFace";

// Bit order, which is also the writer's order.
constexpr const char* OPTION_KEYS[] = {"autoLineWrap", "autoReload", "smartHome",
                                       "followIndentation", "showStatusBar"};

// Only A to Z are folded, so the result does not depend on the locale.
bool equalsIgnoringCase(const std::string& text, const char* word) {
  const size_t length = std::strlen(word);
  if (text.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(word[i])) return false;
  }
  return true;
}

// strtoul in base 10, taken as a 32-bit value: "-3" gives -3.
int numberValue(const std::string& value) {
  // Parsing stops at the first character that is no digit, so "12px" gives 12 and a text without a
  // number gives 0.
  return static_cast<int>(static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10)));
}

// A time as written: base 10, a sign allowed, beyond 32 bits.
UnixSeconds secondsValue(const std::string& value) { return std::strtoll(value.c_str(), nullptr, 10); }

std::wstring valueToWide(const std::string& bytes, unsigned codePage) {
  if (bytes.empty()) return {};
  return toWide(bytes.data(), static_cast<int>(bytes.size()), codePage).value_or(std::wstring());
}

// Copies at most units - 1 units and the terminator, never splitting a surrogate pair.
void copyCut(wchar_t* field, size_t units, const std::wstring& text) {
  size_t length = std::min(text.size(), units - 1);
  if (length < text.size() && length > 0 && IS_HIGH_SURROGATE(text[length - 1])) --length;
  wmemcpy(field, text.data(), length);
  // The rest of the field is zeroed, which ends the text and leaves no tail of a longer earlier
  // one.
  wmemset(field + length, L'\0', units - length);
}

// "fileN" with N from 1 to 7 names recent slot N - 1.
int recentSlotOfKey(const std::string& key) {
  if (key.size() < 5 || !equalsIgnoringCase(key.substr(0, 4), "file")) return -1;
  const char digit = key.back();
  return digit >= '1' && digit <= '7' ? digit - '1' : -1;
}

void applyRecentFile(int slot, const std::string& value, unsigned codePage) {
  const size_t at = value.find('@');
  if (at == std::string::npos) return;
  RecentFileEntry& entry = recentFiles[slot];
  if (!setRecentPath(entry, valueToWide(value.substr(0, at), codePage).c_str())) return;
  entry.lastUsed = secondsValue(value.substr(at + 1));
}

void applySetting(const std::string& key, const std::string& value, unsigned codePage) {
  for (const NumberKey& number : DEFAULT_KEYS)
    if (equalsIgnoringCase(key, number.name)) {
      documentState.*number.field = numberValue(value);
      return;
    }
  for (const NumberKey& number : {FONT_SIZE_KEY, SCRIPT_ENCODING_KEY, AUTO_RECOVERY_KEY})
    if (equalsIgnoringCase(key, number.name)) {
      documentState.*number.field = numberValue(value);
      return;
    }
  for (int bit = 0; bit < 5; ++bit)
    if (equalsIgnoringCase(key, OPTION_KEYS[bit])) {
      const bool on = equalsIgnoringCase(value, "true") || numberValue(value) != 0;
      documentState.options = on ? documentState.options | (1 << bit) : documentState.options & ~(1 << bit);
      return;
    }
  if (equalsIgnoringCase(key, FONT_FACE_KEY)) {
    copyCut(documentState.fontFace, FONT_FACE_UNITS, valueToWide(value, codePage));
    return;
  }
  if (int slot = recentSlotOfKey(key); slot >= 0) applyRecentFile(slot, value, codePage);
}

void applyLine(const std::string& line, unsigned codePage) {
  const char first = line[0];
  if (first == '\n' || first == '\r' || first == ' ' || first == '\t' || first == ';' ||
      first == '#')
    return;
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  std::string value = line.substr(equals + 1);
  if (!value.empty() && value.back() == '\n') value.pop_back();
  for (int i = 0; i < 2 && !value.empty() && value.back() == '\r'; ++i) value.pop_back();
  applySetting(line.substr(0, equals), value, codePage);
}

std::string numberLine(const char* key, int value) {
  return std::string(key) + "=" + std::to_string(value) + "\r\n";
}

// A recent entry is written only when the reader will give back the same
// path: the bytes must convert back exactly, hold no "@" (the reader cuts the
// path there) and fit one line.
std::string recentFileLine(int slot) {
  const RecentFileEntry& entry = recentFiles[slot];
  if (entry.path[0] == L'\0') return {};
  std::optional<std::string> bytes = exactUtf8Bytes(entry.path);
  if (!bytes || bytes->find('@') != std::string::npos) return {};
  std::string line = "file" + std::to_string(slot + 1) + "=" + *bytes + "@" +
                     std::to_string(entry.lastUsed) + "\r\n";
  return line.size() <= CONFIGURATION_LINE_BYTES ? line : std::string();
}

}  // namespace

std::optional<std::string> exactUtf8Bytes(const wchar_t* text) {
  if (!*text) return std::string();
  std::optional<std::string> bytes = fromWide(text, 0, CP_UTF8);
  if (!bytes) return std::nullopt;
  std::optional<std::wstring> back = toWide(bytes->data(), static_cast<int>(bytes->size()), CP_UTF8);
  if (!back || *back != text) return std::nullopt;
  return bytes;
}

void readConfigurationText(const std::string& text) {
  // A mark that an editor may have put in front is no part of the first key.
  size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // UTF-8 when all of it is well-formed UTF-8; else the ANSI code page that
  // files were written in before.
  const unsigned codePage = isWellFormedUtf8(std::string_view(text).substr(start)) ? CP_UTF8 : CP_ACP;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    size_t end = newline == std::string::npos ? text.size() : newline + 1;
    end = std::min(end, start + CONFIGURATION_LINE_BYTES);
    applyLine(text.substr(start, end - start), codePage);
    start = end;
  }
  documentState.defaultTabSpaces = std::clamp(documentState.defaultTabSpaces, 0, 8);
  documentState.currentEncoding = documentState.defaultEncoding;
  documentState.currentLineEnding = documentState.defaultLineEnding;
  documentState.tabSpaces = documentState.defaultTabSpaces;
}

void readConfiguration(const wchar_t* path) {
  const FileBytes file = readWholeFile(path);
  if (file.status != ReadStatus::OK) return;
  readConfigurationText(file.buffer.substr(0, file.size));
}

std::string configurationText() {
  std::string text;
  for (const NumberKey& number : DEFAULT_KEYS) text += numberLine(number.name, documentState.*number.field);
  for (int bit = 0; bit < 5; ++bit) text += numberLine(OPTION_KEYS[bit], documentState.option(1 << bit));
  // A face the file cannot hold is left out; the next start uses the default.
  if (std::optional<std::string> face = exactUtf8Bytes(documentState.fontFace))
    text += std::string(FONT_FACE_KEY) + "=" + *face + "\r\n";
  text += numberLine(FONT_SIZE_KEY.name, documentState.*FONT_SIZE_KEY.field);
  text += numberLine(SCRIPT_ENCODING_KEY.name, documentState.*SCRIPT_ENCODING_KEY.field);
  text += numberLine(AUTO_RECOVERY_KEY.name, documentState.*AUTO_RECOVERY_KEY.field);
  for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot) text += recentFileLine(slot);
  return text;
}

bool writeConfiguration(const wchar_t* path) {
  // The whole text is built before writeFileSafely is called, so no file is touched while the
  // settings are being gathered.
  const std::string text = configurationText();
  return writeFileSafely(path, [&text](const wchar_t* target) {
    return writeWholeFile(target, text.data(), text.size());
  });
}

void saveConfigurationAtExit(const wchar_t* path) {
  if (writeConfiguration(path)) return;
  // The error code is turned into text before the message box is shown, whose own system calls
  // could overwrite it.
  const std::wstring message = settingsNotSavedError(path, systemErrorText(GetLastError()));
  MessageBoxW(editorWindow(), message.c_str(), CAPTION_ERROR, MB_ICONERROR);
}
