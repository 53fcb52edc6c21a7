// Commands that no user could give: posted to a window that is disabled (a
// box or dialog of the program has it) or hidden (a dialog that has ended).
// Any program can post them at any moment; run by the open dialog's loop they
// would open dialogs inside it, and a common dialog that is told to end once
// more, or in the middle of its own work, takes itself apart. They are dropped
// as they are taken from the queue; what the program sends itself is not
// queued and goes through.
#pragma once
#include <windows.h>

// For the rest of the thread's life (the UI thread, from its start).
void dropUnreachableCommands();

// For a scope on this thread (a file dialog on any thread).
class UnreachableCommandsDropped {
 public:
  UnreachableCommandsDropped();
  ~UnreachableCommandsDropped();
  UnreachableCommandsDropped(const UnreachableCommandsDropped&) = delete;
  UnreachableCommandsDropped& operator=(const UnreachableCommandsDropped&) = delete;

 private:
  HHOOK hook_;
};
