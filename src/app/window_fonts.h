// The fonts of the main window's text and status line, made for a DPI.
#pragma once
#include <windows.h>

// The face at its point size on a screen of this DPI.
HFONT createEditorFont(const wchar_t* face, int pointSize, int dpi);
// The system's status line font on a screen of this DPI.
HFONT createStatusFont(int dpi);
// The height of a line of text in the font (its cell height); 0 without one.
int fontCellHeight(HFONT font);
// Makes both fonts anew for editor.dpi, hands them to every window of this
// thread that shows the old ones (the text, the status line, script output
// windows) and deletes the old ones.
void renewWindowFonts();
void deleteWindowFonts();
