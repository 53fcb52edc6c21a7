// The program's single message loop, split so each message's routing can be fed directly.
#pragma once
#include <windows.h>

// Routes one message the way the loop does: modifier tracking, Ctrl+Tab,
// the diverted editing keys, accelerators, modeless dialogs, then dispatch.
void processMessage(MSG& message);
// Where the loop's messages come from, as GetMessageW gives them: 0 for the
// quit message, -1 for one the system could not deliver.
using MessageSource = BOOL (*)(MSG& message);
BOOL nextQueuedMessage(MSG& message);
// Undeliverable messages in a row after which the queue counts as broken.
constexpr int MESSAGE_FAILURES_IN_A_ROW = 1000;

// Runs until WM_QUIT and returns its wParam. A message that cannot be
// delivered is skipped; a queue that keeps failing ends the program as a
// fatal fault does: the text is backed up, the user told, exit status 1.
int runMessageLoop(MessageSource next = nextQueuedMessage);
// Activates the next (+1) or previous (-1) window of the modeless list and the main window.
void cycleWindows(int direction);
