// Line-break detection and conversion between CR LF, LF and CR.
#pragma once
#include <cstddef>
#include <string>

// Converts the line breaks of a text handed over piece by piece, so large
// texts can be converted on their way through a small buffer. Every CR LF,
// lone CR and lone LF becomes one break of the target; a target outside the
// three conventions writes CR LF, so no value can join the lines of a
// document. A CR at the end of one piece pairs with an LF starting the next.
struct LineBreakWriter {
  int target = 0;
  int detected = -1;        // the first break's convention, once one was seen
  bool pendingCr = false;   // the last piece ended with a CR
  bool sawNul = false;      // a NUL unit went through
};

void appendConverted(LineBreakWriter& writer, const wchar_t* units, size_t count, std::wstring& out);
// Writes a CR still held back. Returns the detected convention (CR LF when
// the text had no break at all).
int finishConverted(LineBreakWriter& writer, std::wstring& out);

// The whole text converted to target. detected, when given, receives the
// convention of the first break: LF first gives LF, CR LF gives CR LF, a CR
// before anything else gives CR; no break at all gives CR LF.
std::wstring convertLineEndings(std::wstring text, int target, int* detected = nullptr);
