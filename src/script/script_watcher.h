// The watcher: a thread of its own that keeps the user's ways out of a script
// working while a script holds the UI thread, whose message loop then reads
// no keys. Ctrl+Break interrupts every running script; Ctrl+Shift+Delete
// interrupts the script that holds the UI thread and has the emergency exit
// run, by the UI thread or, when that is stuck, by the layer above on this
// thread; and a script that holds the UI thread for a few seconds brings up
// a question: stop it or wait.
#pragma once
#include <windows.h>

#include <string>

// How long a script holds the UI thread before the first question; each Wait
// doubles the time until the next.
constexpr ULONGLONG FIRST_QUESTION_MS = 5000;
// A script's hold in which the UI thread has taken in no keys for this long
// sits in one native call: the question comes then, since under Wine only a
// window of the watcher's own lets it see the keys (Ctrl+Shift+Delete among
// them) while the UI thread reads none.
constexpr ULONGLONG NOT_ANSWERING_MS = 1000;

// What the watcher asks of the layers above, which install it at start.
struct WatcherEvents {
  // Ctrl+Shift+Delete, on the watcher's thread, once the scripts holding the
  // UI thread are interrupted: the emergency exit, whatever the UI thread does.
  void (*emergencyExit)() = [] {};
};

extern WatcherEvents watcherEvents;

// Starts the watcher thread (once). Called by the script host's start.
void startScriptWatcher();
// The question's text for a script that has held the UI thread so long.
std::wstring stillRunningText(ULONGLONG heldMs);
INT_PTR CALLBACK stillRunningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
