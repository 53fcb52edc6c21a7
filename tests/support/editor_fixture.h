// Runs the real editor start-up inside the test process, once, and resets
// the document between tests. The control's own helpers come with it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "support/control_fixture.h"
#include "support/document_test.h"

// Starts the editor the first time it is called; later calls do nothing.
// The script windows start-up opened are closed again (their titles kept).
void ensureEditorStarted();
std::vector<std::wstring>& startupScriptWindowTitles();
// Closes every open modeless script window through its Close command.
void closeScriptWindows();
// Empties the document, clears the modified flag and the path.
void resetDocument();
// Sends a menu command to the main window, as choosing its item does.
void command(int id);
// Where a child window sits in the main window's client area.
RECT childRect(HWND child);
// Feeds one message through the main loop's routing.
void feedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0);
// A key press and release through the loop's routing, with the modifiers held.
void pressKey(HWND window, WPARAM key, int modifiers = 0);
// A modifier key going down or up: the keyboard state and the message.
void feedModifier(HWND window, WPARAM key, bool down);

// The main window's activation, as when the user comes back to it.
void activateMainWindow(WPARAM state = WA_ACTIVE);
// The main window's title for a file of that name.
std::wstring titleFor(const std::wstring& name);

// The document fixture on the real editor.
class EditorDocumentTest : public DocumentTest {
 protected:
  void SetUp() override {
    ensureEditorStarted();
    DocumentTest::SetUp();
  }
};
