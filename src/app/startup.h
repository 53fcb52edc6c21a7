// Process start-up and shutdown around the message loop.
#pragma once
#include <windows.h>

// Everything before the message loop: window, controls, settings, command
// line (what follows the program's name). Returns 0 when the editor is ready,
// otherwise the process exit code.
int startEditor(HINSTANCE instance, const wchar_t* commandLine, int showCommand);
// After the loop: settings written back (or the user told why not), font released.
void shutdownEditor();
