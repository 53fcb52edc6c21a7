// The Format menu of the main window, drawn from the document's settings.
#pragma once
#include <windows.h>

HMENU formatMenu();
// The radio marks of the encoding, the line ending and the indentation, and
// the Spaces item's text ("4 &spaces"), as documentState holds them: a value
// that no item stands for marks none.
void showFormatSettings();
