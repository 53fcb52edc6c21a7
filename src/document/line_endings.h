// Line-break detection and conversion between CR LF, LF and CR.
#pragma once
#include <string>

// The convention of the first line break: LF first gives LF, CR LF gives
// CR LF, a CR before anything else gives CR; no break at all gives CR LF.
int detectLineEnding(const std::wstring& text);

// Every CR LF, lone CR and lone LF of text becomes one break of target.
// A target outside the three conventions writes CR LF, so no value can join
// the lines of a document. detected, when given, receives detectLineEnding.
std::wstring convertLineEndings(std::wstring text, int target, int* detected = nullptr);
