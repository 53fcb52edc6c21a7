// Record the current encoding, line ending and indentation, and show them in the Format menu.
#pragma once
#include <windows.h>

// The Format menu of the editor's window.
HMENU formatMenu();

void setEncoding(int value);
void setLineEnding(int value);
void setIndentation(int wanted);
