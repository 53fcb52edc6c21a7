// Edit > Go to line: an absolute (1-based) or relative (+n, -n) line number.
#pragma once
#include <windows.h>

#include <optional>

INT_PTR CALLBACK goToLineDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The zero-based line the field's text asks for, counted from the caret's
// line when it starts with a sign; none when it lies outside the text.
std::optional<int> goToLineTarget(const wchar_t* input, int caretLine, int lineCount);
// Command 1105: the modal dialog over the main window.
void showGoToLineDialog();
