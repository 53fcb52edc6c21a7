// The main window procedure: layout, closing, commands, private requests.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "editing/document_control.h"

constexpr wchar_t MAIN_WINDOW_CLASS[] = L"WeloWnd10";

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Carries out one menu or accelerator command.
void runCommand(int id);
void layoutChildren();
// The window moved to a screen of another DPI: the fonts keep their point
// sizes, the layout its proportions, and the window takes the place given.
void moveToDpi(int dpi, const RECT& place);
// The document's control as the options, the fonts and the layout want it now.
EditControlSetup editControlSetup();

// Instance protocol requests carried by WM_COPYDATA.
constexpr ULONG_PTR CD_IS_OPEN = 76;
constexpr ULONG_PTR CD_OPEN = 79;
constexpr DWORD MAX_COPYDATA_PATH_UNITS = 32768;
// The path a request carries, when it is well formed: a non-empty even byte
// count within a sane size, and a terminating zero unit inside it.
std::optional<std::wstring> copyDataPath(const COPYDATASTRUCT* data);
// The reply to a request, or no value when the request is not ours.
std::optional<LRESULT> answerInstanceRequest(const COPYDATASTRUCT* data);
