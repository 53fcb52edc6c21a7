/*
 * Drives the editor's message handling with fed key messages and a scripted message source, then
 * observes the results from outside. The key tests read back the private posts left in the main
 * window's queue, the window tests read which window is in the foreground, and the loop test reads
 * the exit code and the text. Options, held modifiers, the queue and the dialog list are shared by
 * the whole process, so the fixtures set them up and put them back around each test.
 */
#include <gtest/gtest.h>

#include "app/editor_state.h"
#include "app/message_loop.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "resources/private_messages.h"
#include "script_objects/modeless_dialog_list.h"
#include "support/editor_fixture.h"

namespace {

// The UM_EDIT_KEY posts waiting for the main window, in order.
std::vector<LPARAM> takeEditKeyPosts() {
  std::vector<LPARAM> keys;
  MSG message;
  // Private messages share the number WM_USER and differ in wParam, so the filter cannot pick out
  // one kind. Other WM_USER messages that wait are removed and dropped here too.
  while (PeekMessageW(&message, editor.mainWindow, WM_USER, WM_USER, PM_REMOVE))
    if (message.wParam == UM_EDIT_KEY) keys.push_back(message.lParam);
  return keys;
}

// Saves the options around each test and starts it with no edit key posts waiting, so a test sees
// just the posts it causes.
class EditKeys : public testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    savedOptions = documentState.options;
    takeEditKeyPosts();
  }
  void TearDown() override {
    documentState.options = savedOptions;
    // A check that fails midway can leave a modifier marked as held, which would change how the
    // next test's keys are taken.
    modifierKeys = 0;
  }
  int savedOptions = 0;
};

TEST_F(EditKeys, DivertsEnterHomeAndTabUnderTheirConditions) {
  struct Case {
    const char* what;
    int options;
    int modifiers;  // held through WM_KEYDOWN of the modifier keys
    WPARAM key;
    bool posted;
  } cases[] = {
      {"Enter with follow indentation", OPTION_FOLLOW_INDENTATION, 0, VK_RETURN, true},
      {"Enter without it", 0, 0, VK_RETURN, false},
      {"Home with smart Home", OPTION_SMART_HOME, 0, VK_HOME, true},
      {"Shift+Home is never diverted", OPTION_SMART_HOME, MODIFIER_SHIFT, VK_HOME, false},
      {"Home without smart Home", 0, 0, VK_HOME, false},
      {"Tab", 0, 0, VK_TAB, true},
      {"Shift+Tab is posted like Tab", 0, MODIFIER_SHIFT, VK_TAB, true},
      {"Alt+Tab is not posted", 0, MODIFIER_ALT, VK_TAB, false},
      {"a letter", OPTION_FOLLOW_INDENTATION | OPTION_SMART_HOME, 0, 'A', false},
  };
  // Indexed by bit number, so the order must match the modifier flags: bit 0 is Shift, bit 1 Ctrl,
  // bit 2 Alt. MODIFIER_ALT thus selects VK_MENU.
  const WPARAM modifierKey[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  for (const Case& c : cases) {
    // Assigned whole rather than combined, so a case with 0 really runs with both options off.
    documentState.options = c.options;
    modifierKeys = 0;
    for (int bit = 0; bit < 3; ++bit)
      if (c.modifiers & (1 << bit)) feedModifier(editControl, modifierKey[bit], true);
    feedMessage(editControl, WM_KEYDOWN, c.key);
    std::vector<LPARAM> posts = takeEditKeyPosts();
    if (c.posted)
      EXPECT_EQ(posts, std::vector<LPARAM>{static_cast<LPARAM>(c.key)}) << c.what;
    else
      EXPECT_TRUE(posts.empty()) << c.what;
    for (int bit = 0; bit < 3; ++bit)
      if (c.modifiers & (1 << bit)) feedModifier(editControl, modifierKey[bit], false);
    EXPECT_EQ(modifierKeys, 0) << c.what;
  }
}

TEST_F(EditKeys, KeysForOtherWindowsAreNotDiverted) {
  // With this option Enter in the edit control would be posted, so the target window is what makes
  // the difference here.
  documentState.options |= OPTION_FOLLOW_INDENTATION;
  feedMessage(editor.mainWindow, WM_KEYDOWN, VK_RETURN);
  EXPECT_TRUE(takeEditKeyPosts().empty());
}

TEST_F(EditKeys, ModifiersAreTracked) {
  feedModifier(editControl, VK_SHIFT, true);
  feedModifier(editControl, VK_CONTROL, true);
  EXPECT_EQ(modifierKeys, MODIFIER_SHIFT | MODIFIER_CTRL);
  feedModifier(editControl, VK_SHIFT, false);
  EXPECT_EQ(modifierKeys, MODIFIER_CTRL);
  feedModifier(editControl, VK_CONTROL, false);
  EXPECT_EQ(modifierKeys, 0);
  feedModifier(editControl, VK_MENU, true);
  EXPECT_EQ(modifierKeys, MODIFIER_ALT);
  feedModifier(editControl, VK_MENU, false);
  EXPECT_EQ(modifierKeys, 0);
}

TEST_F(EditKeys, AReleaseSwallowedByAModalLoopDoesNotLeaveTheModifierHeld) {
  // Ctrl+G or Alt+T open a dialog or a menu whose own loop takes the release.
  for (WPARAM modifier : {VK_CONTROL, VK_MENU}) {
    feedModifier(editControl, modifier, true);
    // Changes the key's state without feeding a release message, so modifierKeys still holds the
    // bit when Tab arrives.
    setKeyState(modifier, false);
    feedMessage(editControl, WM_KEYDOWN, VK_TAB);
    // Alt+Tab is not posted, as the table above shows, so a post here proves that the stale bit
    // was dropped before the key was judged.
    EXPECT_EQ(takeEditKeyPosts(), std::vector<LPARAM>{VK_TAB}) << modifier;
    EXPECT_EQ(modifierKeys, 0) << modifier;
  }
}

// Plain top-level windows standing in for modeless script windows.
HWND makeWindow(const wchar_t* title) {
  return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                         nullptr, nullptr, nullptr, nullptr);
}

// Creates two windows but does not list them: each test adds the ones it wants to the cycle, in
// the order it expects to visit them.
class WindowCycle : public testing::Test {
 protected:
  void SetUp() override {
    ensureEditorStarted();
    a = makeWindow(L"A");
    b = makeWindow(L"B");
  }
  void TearDown() override {
    // Taken off the list before being destroyed, so the list never holds a dead handle. This also
    // runs for windows that a test never added.
    removeModelessDialog(a);
    removeModelessDialog(b);
    DestroyWindow(a);
    DestroyWindow(b);
    modifierKeys = 0;
    SetActiveWindow(editor.mainWindow);
    pumpMessages();
  }
  HWND ctrlTab(bool shift) {
    feedModifier(editControl, VK_CONTROL, true);
    if (shift) feedModifier(editControl, VK_SHIFT, true);
    // Goes to the window that has the focus now, not to the edit control, because each step of the
    // cycle moves the activation.
    feedMessage(GetFocus(), WM_KEYDOWN, VK_TAB);
    if (shift) feedModifier(editControl, VK_SHIFT, false);
    feedModifier(editControl, VK_CONTROL, false);
    pumpMessages();
    return GetForegroundWindow();
  }
  HWND a = nullptr, b = nullptr;
};

TEST_F(WindowCycle, CtrlTabWithoutScriptWindowsDoesNothing) {
  SetActiveWindow(editor.mainWindow);
  pumpMessages();
  ASSERT_EQ(GetForegroundWindow(), editor.mainWindow);
  EXPECT_EQ(ctrlTab(false), editor.mainWindow);
}

TEST_F(WindowCycle, VisitsTheListThenTheMainWindow) {
  addModelessDialog(a);
  addModelessDialog(b);
  SetActiveWindow(editor.mainWindow);
  pumpMessages();
  // The ring is A, B, main window. Forward from the main window gives A, B, main, A; backward from
  // A gives main, then B.
  EXPECT_EQ(ctrlTab(false), a);
  EXPECT_EQ(ctrlTab(false), b);
  EXPECT_EQ(ctrlTab(false), editor.mainWindow);
  EXPECT_EQ(ctrlTab(false), a);
  EXPECT_EQ(ctrlTab(true), editor.mainWindow) << "Ctrl+Shift+Tab from A";
  EXPECT_EQ(ctrlTab(true), b);
}

TEST_F(WindowCycle, CtrlTabNeverReachesTheText) {
  resetDocument();
  addModelessDialog(a);
  SetActiveWindow(editor.mainWindow);
  pumpMessages();
  ctrlTab(false);
  EXPECT_EQ(editText(), L"");
}

// A message source that plays a script: failures, one character typed into
// the text, more failures, then the quit message.
struct ScriptedSource {
  static inline std::vector<int> steps;  // -1 a failure, 0 the quit message, else a character
  static inline size_t next = 0;
  // Keeps GetMessageW's convention: 0 for the quit message, -1 for a failure, nonzero for a
  // message to dispatch.
  static BOOL get(MSG& message) {
    // at() throws if the loop asks for more messages than the script holds, instead of reading
    // past its end.
    const int step = steps.at(next++);
    message = {};
    if (step == 0) {
      message.message = WM_QUIT;
      message.wParam = 7;
      return 0;
    }
    if (step < 0) return -1;
    message.hwnd = editControl;
    message.message = WM_CHAR;
    message.wParam = static_cast<WPARAM>(step);
    return TRUE;
  }
};

// Failures short of the limit, each run of them broken by a real message,
// are skipped: the loop goes on to the quit message. (A source that keeps
// failing ends the process; the fatal error tests run that in a child.)
TEST(MessageLoop, FailuresInARowShortOfTheLimitAreSkipped) {
  resetDocument();
  const std::vector<int> failures(MESSAGE_FAILURES_IN_A_ROW - 1, -1);
  ScriptedSource::steps = failures;
  ScriptedSource::steps.push_back('a');
  // A second run as long as the first. If the real message between them did not restart the count,
  // the two together would reach the limit.
  ScriptedSource::steps.insert(ScriptedSource::steps.end(), failures.begin(), failures.end());
  ScriptedSource::steps.push_back('b');
  ScriptedSource::steps.push_back(0);
  ScriptedSource::next = 0;
  EXPECT_EQ(runMessageLoop(ScriptedSource::get), 7);
  // Each step was fetched once, and nothing was fetched after the quit message.
  EXPECT_EQ(ScriptedSource::next, ScriptedSource::steps.size());
  EXPECT_EQ(editText(), L"ab");
}

}  // namespace
