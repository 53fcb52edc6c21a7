// What the recovery copies cost the user on a 32 MB document, all in one run:
// the key press to character wait (real input through the system, 100 ms
// apart, as steady typing; each round from a freshly opened document, so the
// first key takes the undo history's copy) with copies off and on, and their
// ratio; the UI
// thread's share of one hand-over; the bytes written to the copy per minute
// of steady typing, against the bytes typed; and the time from the last key to
// the copy on disk, against the pause the copy waits for.
//   xvfb-run -a wine build/benchmarks/editing/bench_recovery.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../key_presses.h"
#include "app/editor_state.h"
#include "app/message_loop.h"
#include "app/startup.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/recovery_copies.h"
#include "document/recovery_files.h"
#include "document/recovery_writer.h"
#include "editing/edit_control.h"
#include "editing/undo_history.h"

namespace {

constexpr int LINES = 400000;  // of 80 characters and CR LF: 32.8 MB
constexpr int PRESSES = 60;  // a round: 6 s of typing
constexpr int ROUNDS = 3;
constexpr DWORD GAP_MS = 100;
constexpr DWORD STEADY_MS = 30000;
constexpr int SAMPLES = 10;

HANDLE arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
LARGE_INTEGER arrival;
bool finished = false;

// Runs the program's own message routing until finished, noting each typed character.
void runLoop() {
  MSG message;
  while (!finished && GetMessageW(&message, nullptr, 0, 0) > 0) {
    const bool typed = message.message == WM_CHAR && message.hwnd == editControl;
    processMessage(message);
    if (typed) {
      arrival = now();
      SetEvent(arrived);
    }
  }
}

// Keys from another thread, gap apart, while the UI thread runs the loop;
// the wait of each, or the time each other step took.
template <typename Step>
std::vector<double> whileLooping(Step step) {
  SetForegroundWindow(editor.mainWindow);
  SetFocus(editControl);
  std::vector<double> figures;
  finished = false;
  std::thread driver([&] {
    figures = step();
    finished = true;
    PostMessageW(editor.mainWindow, WM_NULL, 0, 0);
  });
  runLoop();
  driver.join();
  return figures;
}

std::vector<double> typeKeys(int count, DWORD gapMs) {
  std::vector<double> waits;
  for (int i = 0; i < count; ++i) {
    const LARGE_INTEGER pressed = now();
    pressKey('A');
    if (WaitForSingleObject(arrived, 60000) != WAIT_OBJECT_0) break;
    waits.push_back(msBetween(pressed, arrival));
    Sleep(gapMs);
  }
  return waits;
}

// A document just opened: unmodified, the caret at its end, the next key a
// new undo step; copies kept or not.
void freshDocument(bool copies) {
  documentState.autoRecovery = copies;
  setModified(editControl, false);
  noteLoadedFile(nullptr);
  endUndoStep();
  const int end = GetWindowTextLengthW(editControl);
  SendMessageW(editControl, EM_SETSEL, end, end);
  waitForCopyWrites(60000);
}

struct Figures {
  double median, worst;
};

Figures figuresOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

std::uint64_t copySize(const std::wstring& file) { return fileStamp(file.c_str()).value_or(FileStamp{}).size; }

// Bytes written to the copy since it was size bytes long: what it grew by,
// or all of it when it was written whole anew (it shrank).
std::uint64_t grownBy(const std::wstring& file, std::uint64_t& size) {
  const std::uint64_t now = copySize(file);
  const std::uint64_t written = now >= size ? now - size : now;
  size = now;
  return written;
}

// From one key to the copy's file growing by it; one sample a key, with a
// pause after each longer than the copy waits for.
std::vector<double> keyToDisk(const std::wstring& file) {
  std::vector<double> delays;
  for (int i = 0; i < SAMPLES; ++i) {
    const std::uint64_t before = copySize(file);
    const LARGE_INTEGER pressed = now();
    pressKey('B');
    while (copySize(file) == before) Sleep(1);
    delays.push_back(msBetween(pressed, now()));
    Sleep(500);
  }
  return delays;
}

// The UI thread's part of one hand-over: the whole text, then one edit.
std::pair<double, double> handOverMs() {
  freshDocument(true);
  SendMessageW(editControl, WM_CHAR, 'C', 0);
  LARGE_INTEGER start = now();
  copyDocumentNow();
  const double whole = msBetween(start, now());
  waitForCopyWrites(60000);
  SendMessageW(editControl, WM_CHAR, 'C', 0);
  start = now();
  copyDocumentNow();
  const double edit = msBetween(start, now());
  waitForCopyWrites(60000);
  return {whole, edit};
}

void printRow(const char* name, const Figures& figures) {
  std::printf("  %-34s %10.2f %10.2f\n", name, figures.median, figures.worst);
}

}  // namespace

int main() {
  // A run ended early leaves its copy, which start-up would ask about.
  discardCopies(orphanedCopies());
  startEditor(GetModuleHandleW(nullptr), L"", SW_SHOWNORMAL);
  std::wstring text;
  text.reserve(static_cast<size_t>(LINES) * 82);
  for (int line = 0; line < LINES; ++line) text.append(80, L'x').append(L"\r\n");
  SetWindowTextW(editControl, text.c_str());
  std::printf("document: %zu characters\n", text.size());
  std::fflush(stdout);
  text = std::wstring();

  // Rounds taken in turn, so that the machine's load falls on both alike;
  // each round with copies on is long enough for one whole copy.
  std::vector<double> off, on;
  for (int round = 0; round < ROUNDS; ++round)
    for (bool copies : {false, true}) {
      freshDocument(copies);
      const std::vector<double> waits = whileLooping([] { return typeKeys(PRESSES, GAP_MS); });
      if (waits.size() != PRESSES) {
        std::printf("only %zu of %d presses were answered\n", waits.size(), PRESSES);
        ExitProcess(1);
      }
      (copies ? on : off).insert((copies ? on : off).end(), waits.begin(), waits.end());
      std::printf("  round %d, copies %-3s median %8.2f ms\n", round + 1, copies ? "on" : "off",
                  figuresOf(waits).median);
    }
  const Figures offFigures = figuresOf(off), onFigures = figuresOf(on);
  std::printf("%-36s %10s %10s\n", "key press to character, 32 MB", "median_ms", "worst_ms");
  printRow("copies off", offFigures);
  printRow("copies on", onFigures);
  std::printf("  %-34s %10.2f %10.2f  (goal worst <= 1.2)\n", "ratio on / off", onFigures.median / offFigures.median,
              onFigures.worst / offFigures.worst);

  const auto [whole, edit] = handOverMs();
  std::printf("%-36s %10s %10s\n", "UI thread per hand-over", "ms", "/ key");
  std::printf("  %-34s %10.2f %10.2f\n", "the whole text", whole, whole / offFigures.median);
  std::printf("  %-34s %10.2f %10.2f\n", "one edit", edit, edit / offFigures.median);

  // Steady typing once the whole copy is written: what the copy's file gets,
  // an edit appended to it or the whole of it written anew.
  const std::wstring file = writtenCopyFile().value_or(L"");
  std::uint64_t written = 0;
  int typed = 0;
  whileLooping([&] {
    std::uint64_t size = copySize(file);
    const ULONGLONG until = GetTickCount64() + STEADY_MS;
    while (GetTickCount64() < until) {
      typed += static_cast<int>(typeKeys(1, GAP_MS).size());
      written += grownBy(file, size);
    }
    waitForCopyWrites(60000);
    written += grownBy(file, size);
    return std::vector<double>{};
  });
  const double perMinute = 60000.0 / STEADY_MS;
  std::printf("%-36s %10s %10s %10s\n", "steady typing, 32 MB", "typed_B/min", "copy_B/min", "ratio");
  char pace[64];
  std::snprintf(pace, sizeof pace, "%.1f keys a second", typed * 1000.0 / STEADY_MS);
  std::printf("  %-34s %10.0f %10.0f %10.1f\n", pace, typed * 2 * perMinute, written * perMinute,
              static_cast<double>(written) / (typed * 2));

  const std::vector<double> delays = whileLooping([&] { return keyToDisk(file); });
  const Figures disk = figuresOf(delays);
  std::printf("%-36s %10s %10s\n", "last key to copy on disk", "median_ms", "worst_ms");
  printRow("one key, then a pause", disk);
  std::printf("  %-34s %10.2f %10.2f\n", "ratio to the pause waited for", disk.median / PAUSE_BEFORE_COPY_MS,
              disk.worst / PAUSE_BEFORE_COPY_MS);
  std::fflush(stdout);
  endRecoveryCopies();
  ExitProcess(0);
}
