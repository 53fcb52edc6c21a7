/*
 * Times how fast UTF-8 text of about 32 MB is decoded and encoded, with the bare Windows
 * conversions as the yardstick, and then how long the running editor takes to open and save such a
 * file. The text is generated, so no sample files are needed. Each pipeline run decodes it first
 * and then encodes the decoded result, so the save figures depend on the open step having worked.
 * The window run goes through a temporary file and needs the editor started before it opens or
 * saves.
 */
#include <windows.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/editor_state.h"
#include "app/startup.h"
#include "benchmark.h"
#include "document/document_codec.h"
#include "document/encoding_detection.h"
#include "document/encoding_table.h"
#include "document/file_access.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "editing/edit_control.h"

namespace {

constexpr size_t DOCUMENT_BYTES = 32u << 20;

struct Sample {
  const char* name;
  // Used as a divisor, so it must not be 0; 1 would make every word foreign.
  int wordsPerForeignWord;  // one word in this many is outside ASCII
};

// Words on lines of varied length, the breaks cycling through CR LF, LF and
// CR: a large file that several programs have written to.
std::string generateText(const Sample& sample) {
  const char* plain[] = {"lorem", "ipsum", "dolor", "sit", "amet,", "delta", "x", "42", "consectetur"};
  // Two literals are split because a hex escape takes in all hex digits that follow: the "e" or
  // "42" would otherwise become part of the last byte.
  const char* foreign[] = {"caf\xC3\xA9", "na\xC3\xAFve", "\xE6\x97\xA5\xE6\x9C\xAC", "stra\xC3\x9F" "e",
                           "\xE2\x82\xAC" "42", "\xF0\x9F\x98\x80", "\xD0\xB4\xD0\xB0"};
  const char* breaks[] = {"\r\n", "\n", "\r\n", "\r"};
  std::string text;
  text.reserve(DOCUMENT_BYTES + 256);
  // The fixed seed gives the same text on every run, which keeps figures comparable.
  unsigned state = 12345;
  int wordsOnLine = 0, line = 0;
  while (text.size() < DOCUMENT_BYTES) {
    state = state * 1103515245u + 12345u;
    const unsigned pick = state >> 16;
    // With 10 words per foreign word, a pick of 70 leaves no remainder, and 70 / 7 = 10 gives
    // index 10 % 7 = 3 in the foreign list.
    if (pick % sample.wordsPerForeignWord == 0)
      text += foreign[(pick / 7) % std::size(foreign)];
    else
      text += plain[(pick / 7) % std::size(plain)];
    // The limit, 3 to 14 words, is drawn anew after each word, so a line ends at the first word
    // whose count reaches its own draw, and at the fourteenth at the latest.
    if (++wordsOnLine >= 3 + static_cast<int>((state >> 8) % 12)) {
      text += breaks[line++ % std::size(breaks)];
      wordsOnLine = 0;
    } else {
      text += ' ';
    }
  }
  // Bytes of the form 10xxxxxx continue a character. If the cut falls before the last byte of E2
  // 82 AC, end moves back two places to E2 and the whole character is dropped.
  size_t end = DOCUMENT_BYTES;  // cut between characters
  while ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

std::wstring temporaryFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  return std::wstring(folder) + name;
}

void writeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

void printFigure(const char* what, double milliseconds) { std::printf("    %-52s %8.1f ms\n", what, milliseconds); }

void printRatios(double pipeline, double bareNew, double bareReused) {
  std::printf("    %-52s %8.2f  (target <= 1.5)\n", "ratio to the bare call into a new buffer", pipeline / bareNew);
  std::printf("    %-52s %8.2f\n", "ratio to the bare call into a reused buffer", pipeline / bareReused);
}

// The open and save pipelines against the bare system conversions. The bare
// calls are timed both into a buffer made for the result, as any decoding
// must, and into one reused from the previous run, their lower bound.
DecodedDocument benchmarkPipelines(const Sample& sample) {
  const std::string bytes = generateText(sample);
  // The zero bytes follow the text but are not counted in the length passed on.
  const std::string padded = bytes + std::string(READ_PADDING, '\0');
  const auto* data = reinterpret_cast<const unsigned char*>(padded.data());
  const int length = static_cast<int>(bytes.size());
  std::printf("  %s, %.1f MB of UTF-8, mixed line endings (best of 5):\n", sample.name, bytes.size() / 1048576.0);

  DecodedDocument document;
  const double open = bestMilliseconds(
      [&] { document = decodeDocument(data, bytes.size(), std::nullopt, EDIT_TEXT_LIMIT); });
  if (document.status != DecodeStatus::OK || document.encoding != ENCODING_UTF8)
    std::printf("    unexpected: status %d, encoding %d\n", static_cast<int>(document.status), document.encoding);
  // One unit per byte is enough: ASCII gives one unit for one byte, and a four-byte character
  // gives two.
  std::wstring reused(bytes.size() + 1, L'\0');
  const double intoNew = bestMilliseconds([&] {
    // Plain new leaves the array unfilled, so the timing holds the allocation and the conversion
    // but no clearing.
    std::unique_ptr<wchar_t[]> fresh(new wchar_t[bytes.size() + 1]);
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, fresh.get(), length + 1);
  });
  const double intoReused = bestMilliseconds(
      [&] { MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, reused.data(), length + 1); });
  const double detection = bestMilliseconds([&] { detectEncoding(data, bytes.size()); });
  printFigure("open: detect, decode, line endings to CR LF", open);
  printFigure("  of which detecting the encoding", detection);
  printFigure("bare MultiByteToWideChar, new buffer", intoNew);
  printFigure("bare MultiByteToWideChar, reused buffer", intoReused);
  printRatios(open, intoNew, intoReused);

  const std::wstring& text = document.text;
  const int units = static_cast<int>(text.size());
  std::optional<std::string> encoded;
  const double save = bestMilliseconds([&] { encoded = encodeDocument(text, LINE_ENDING_LF, ENCODING_UTF8); });
  if (!encoded) std::printf("    unexpected: the text did not encode\n");
  // A UTF-16 unit needs at most three bytes in UTF-8; a surrogate pair needs four for its two
  // units.
  std::string narrow(text.size() * 3 + 16, '\0');
  const double outOfNew = bestMilliseconds([&] {
    std::unique_ptr<char[]> fresh(new char[narrow.size()]);
    WideCharToMultiByte(CP_UTF8, 0, text.data(), units, fresh.get(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
  });
  const double outOfReused = bestMilliseconds([&] {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), units, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
  });
  printFigure("save: line endings CR LF to LF, encode", save);
  printFigure("bare WideCharToMultiByte, new buffer", outOfNew);
  printFigure("bare WideCharToMultiByte, reused buffer", outOfReused);
  printRatios(save, outOfNew, outOfReused);
  return document;
}

// The real window: open and save through the editor's own commands.
void benchmarkWindow() {
  // The name is not read by generateText; 10 gives the same bytes as the prose sample.
  const std::string bytes = generateText({"", 10});
  const std::wstring path = temporaryFile(L"welo-benchmark-open.txt");
  const std::wstring savedPath = temporaryFile(L"welo-benchmark-save.txt");
  writeFile(path, bytes);
  startEditor(GetModuleHandleW(nullptr), L"", SW_SHOWNORMAL);
  std::printf("  the real window, %.1f MB file (once):\n", bytes.size() / 1048576.0);
  const double readAndDecode = millisecondsOnce([&] {
    FileBytes file = readWholeFile(path.c_str(), MAX_DOCUMENT_BYTES);
    decodeDocument(file.bytes(), file.size, std::nullopt, EDIT_TEXT_LIMIT);
  });
  const double open = millisecondsOnce([&] { openDocument(path.c_str(), 0); });
  printFigure("open into the window, end to end", open);
  printFigure("  of which reading and decoding the file", readAndDecode);
  // A difference between two separate single runs, so it carries the noise of both: 200 ms to open
  // less 60 ms to read and decode leaves 140 ms.
  printFigure("  of which the edit control taking the text (rest)", open - readAndDecode);
  std::printf("    (%d characters in the control)\n", GetWindowTextLengthW(editControl));
  // Saving to a second path leaves the opened file as it was.
  printFigure("save the window's text, end to end", millisecondsOnce([&] { saveDocument(savedPath.c_str()); }));
  DeleteFileW(path.c_str());
  DeleteFileW(savedPath.c_str());
}

}  // namespace

void benchmarkDocuments() {
  std::printf("Documents\n");
  benchmarkPipelines({"prose, one word in 10 outside ASCII", 10});
  benchmarkPipelines({"dense, one word in 2 outside ASCII", 2});
  benchmarkWindow();
}
