// Process start-up and shutdown around the message loop.
#pragma once
#include <windows.h>

// Everything before the message loop: window, controls, settings, command
// line. Returns 0 when the editor is ready, otherwise the process exit code.
int startEditor(HINSTANCE instance, const char* commandLine, int showCommand);
// After the loop: settings written back, font released.
void shutdownEditor();
