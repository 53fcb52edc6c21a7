/*
 * Creates the two window fonts and exchanges them while windows are showing them. renewWindowFonts
 * reads the face, size and DPI from shared state, so those must be set first. Each new font
 * reaches the thread's windows before the old one is deleted, as a window does not own the font it
 * draws with.
 */
#include "app/window_fonts.h"

#include "app/editor_state.h"
#include "app/screen_dpi.h"
#include "document/document_state.h"

namespace {

struct FontSwap {
  HFONT from, to;
};

BOOL CALLBACK swapFont(HWND window, LPARAM lParam) {
  const auto* swap = reinterpret_cast<const FontSwap*>(lParam);
  if (reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)) == swap->from)
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(swap->to), TRUE);
  return TRUE;
}

BOOL CALLBACK swapFontInWindowAndChildren(HWND window, LPARAM lParam) {
  swapFont(window, lParam);
  EnumChildWindows(window, swapFont, lParam);
  return TRUE;
}

void replaceFont(HFONT& font, HFONT replacement) {
  if (!replacement) return;  // keep what shows rather than nothing
  FontSwap swap{font, replacement};
  // Windows using the system font answer WM_GETFONT with null, so a null old font would match
  // those and change them too.
  if (font)
    EnumThreadWindows(GetCurrentThreadId(), swapFontInWindowAndChildren, reinterpret_cast<LPARAM>(&swap));
  DeleteObject(font);
  font = replacement;
}

}  // namespace

HFONT createEditorFont(const wchar_t* face, int pointSize, int dpi) {
  // A positive height asks for the cell height: 12 points at 96 DPI give 12 * 96 / 72 = 16 pixels.
  return CreateFontW(MulDiv(pointSize, dpi, 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                     face);
}

HFONT createStatusFont(int dpi) {
  const LOGFONTW font = statusFontForDpi(dpi);
  return CreateFontIndirectW(&font);
}

int fontCellHeight(HFONT font) {
  if (!font) return 0;
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICW metrics = {};
  const bool measured = GetTextMetricsW(screen, &metrics);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return measured ? metrics.tmHeight : 0;
}

void renewWindowFonts() {
  replaceFont(editor.editorFont, createEditorFont(documentState.fontFace, documentState.fontSize, editor.dpi));
  replaceFont(editor.statusFont, createStatusFont(editor.dpi));
}

void deleteWindowFonts() {
  DeleteObject(editor.editorFont);
  DeleteObject(editor.statusFont);
  // With null handles, fontCellHeight answers 0 instead of measuring with a deleted font.
  editor.editorFont = editor.statusFont = nullptr;
}
