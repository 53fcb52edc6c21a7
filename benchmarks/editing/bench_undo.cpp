// Sixteen small edits and sixteen undo steps on a 20 MB document (10 M UTF-16
// units) in the real edit control: the history's memory against the document,
// and each step's time against one plain copy of the text out of the control.
// The first edit takes the whole text into the history, the later ones only
// what differs: both are timed.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "document/recovery_files.h"
#include "editing/edit_control.h"
#include "editing/undo_history.h"

namespace {

constexpr int DOCUMENT_UNITS = 10'000'000;
constexpr int STEPS = 16;

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::wstring makeDocument() {
  std::wstring text;
  text.reserve(DOCUMENT_UNITS);
  while (text.size() + 80 < DOCUMENT_UNITS) text += std::wstring(78, L'x') + L"\r\n";
  return text;
}

void typeAt(int position, wchar_t c) {
  SendMessageW(editControl, EM_SETSEL, position, position);
  SendMessageW(editControl, WM_CHAR, c, 0);
}

}  // namespace

int main() {
  // A run ended early leaves a recovery copy, which start-up would ask about.
  discardCopies(orphanedCopies());
  startEditor(GetModuleHandleW(nullptr), L"", SW_SHOWNORMAL);
  const std::wstring text = makeDocument();
  auto start = std::chrono::steady_clock::now();
  SetWindowTextW(editControl, text.c_str());
  const double loadMs = msSince(start);
  resetUndoHistory();

  start = std::chrono::steady_clock::now();
  std::wstring copy(GetWindowTextLengthW(editControl) + 1, L'\0');
  GetWindowTextW(editControl, copy.data(), static_cast<int>(copy.size()));
  const double copyMs = msSince(start);

  // Each edit starts a step: one snapshot.
  start = std::chrono::steady_clock::now();
  typeAt(0, L'#');
  const double firstEditMs = msSince(start);
  start = std::chrono::steady_clock::now();
  for (int step = 1; step < STEPS; ++step) {
    endUndoStep();
    typeAt(step * (DOCUMENT_UNITS / STEPS), L'#');
  }
  const double editMs = msSince(start) / (STEPS - 1);

  const double documentMb = text.size() * 2 / 1e6;
  const double historyMb = historyBytes() / 1e6;

  // Sixteen states are kept, the one shown included: fifteen undos reach the
  // oldest, the text after the first edit.
  start = std::chrono::steady_clock::now();
  for (int step = 1; step < STEPS; ++step) undoStep();
  const double undoMs = msSince(start) / (STEPS - 1);
  std::wstring oldest(GetWindowTextLengthW(editControl) + 1, L'\0');
  oldest.resize(GetWindowTextW(editControl, oldest.data(), static_cast<int>(oldest.size())));
  const bool restored = oldest == L"#" + text;

  std::printf("document: %.1f MB; history after %d small edits: %.1f MB (%.2f x the document; target <= 2)\n",
              documentMb, STEPS, historyMb, historyMb / documentMb);
  std::printf("one plain copy of the text out of the control: %.1f ms\n", copyMs);
  std::printf("first edit, the whole text taken (snapshot + typing): %.1f ms  (%.2f x the copy)\n",
              firstEditMs, firstEditMs / copyMs);
  std::printf("later edit starting a step (snapshot + typing): %.1f ms  (%.2f x the copy)\n", editMs,
              editMs / copyMs);
  std::printf("putting the whole text into the control once: %.1f ms\n", loadMs);
  std::printf("undo step (the changed span put into the control): %.1f ms  (%.2f x the copy, %.3f x putting the "
              "whole text in)\n",
              undoMs, undoMs / copyMs, undoMs / loadMs);
  std::printf("oldest kept state restored exactly: %s\n", restored ? "yes" : "no");
  return restored ? 0 : 1;
}
