// The watcher: a thread of its own that keeps the user's ways out of a script
// working while a script holds the UI thread, whose message loop then reads
// no keys. Ctrl+Break interrupts every running script; Ctrl+Shift+Delete
// interrupts the script that holds the UI thread, so that the emergency exit
// the key stands for then runs as usual; and a script that holds the UI
// thread for a few seconds brings up a question: stop it or wait.
#pragma once
#include <windows.h>

#include <string>

// How long a script holds the UI thread before the first question; each Wait
// doubles the time until the next.
constexpr ULONGLONG FIRST_QUESTION_MS = 5000;

// Starts the watcher thread (once). Called by the script host's start.
void startScriptWatcher();
// The question's text for a script that has held the UI thread so long.
std::wstring stillRunningText(ULONGLONG heldMs);
INT_PTR CALLBACK stillRunningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
