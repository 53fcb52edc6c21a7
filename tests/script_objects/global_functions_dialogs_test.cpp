/*
 * Opens the dialogs a Lua script can ask for and checks both the real windows and the values the
 * script gets back. A modal call does not return until its dialog is answered, so a test that
 * expects one first sets up a DialogAnswerer, whose callback reads the window and presses a
 * button, then runs the script, then calls finish(). Results reach the test through Lua globals
 * such as r and answered, which luaValue reads afterwards as text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/editor_state.h"
#include "resources/resource_ids.h"
#include "script/script_activity.h"
#include "script/script_fixture.h"
#include "script_objects/objects_fixture.h"
#include "script_objects/modeless_dialog_list.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

class GlobalDialogs : public ScriptTest {
 protected:
  // Windows a script left open, such as the modeless choice below, are closed before the base
  // fixture's own teardown runs.
  void TearDown() override {
    closeScriptWindows();
    ScriptTest::TearDown();
  }
};

// A message box's icon, as its icon control holds it.
HICON boxIcon(HWND box) {
  // Only direct children are walked, and the first one of icon type ends the search. SS_TYPEMASK
  // strips the other style bits before the comparison. A box without an icon gives null, which
  // fails the callers' icon checks.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  return nullptr;
}

// The ids are tried in a fixed order, so the result follows that list and not the layout of the
// box: a Yes/No box gives {IDYES, IDNO}. Hidden buttons are left out.
std::vector<int> shownButtons(HWND box) {
  std::vector<int> buttons;
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
    if (HWND button = GetDlgItem(box, id); button && IsWindowVisible(button)) buttons.push_back(id);
  return buttons;
}

struct BoxSeen {
  std::wstring title, text;
  HICON icon = nullptr;
  std::vector<int> buttons;
};

// Runs code that opens one message box and answers it with the button.
BoxSeen answerBox(const std::string& code, int button) {
  BoxSeen seen;
  DialogAnswerer answer([&](HWND box) {
    // Icon and buttons are read before the press, because the box and its controls are gone once
    // it is answered. The answerer keeps the title and text, so those can wait until after
    // finish().
    seen.icon = boxIcon(box);
    seen.buttons = shownButtons(box);
    pressButton(button)(box);
  });
  EXPECT_EQ(runLua(code), std::nullopt) << code;
  EXPECT_TRUE(answer.finish()) << code;
  seen.title = answer.title();
  seen.text = answer.text();
  return seen;
}

TEST_F(GlobalDialogs, AlertShowsTextsAndNumbersAndNilForTheRest) {
  // Only strings and numbers appear as the message; a missing argument, a table and a boolean all
  // become NIL. The title falls back to Information independently of the message.
  const struct {
    const char* code;
    const wchar_t* text;
    const wchar_t* title;
  } cases[] = {
      {"alert({})", L"NIL", L"Information"},     {"alert()", L"NIL", L"Information"},
      {"alert(3)", L"3", L"Information"},        {"alert(nil, 'Heads up')", L"NIL", L"Heads up"},
      {"alert('saved', 'Done')", L"saved", L"Done"}, {"alert(true)", L"NIL", L"Information"},
  };
  for (const auto& c : cases) {
    const BoxSeen seen = answerBox(c.code, IDOK);
    EXPECT_EQ(seen.text, c.text) << c.code;
    EXPECT_EQ(seen.title, c.title) << c.code;
    EXPECT_EQ(seen.buttons, std::vector<int>{IDOK}) << c.code;
    // The handles can be compared directly, since LoadIconW with a null instance gives the shared
    // system icon, the same handle on each call.
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, IDI_INFORMATION)) << c.code;
  }
}

// A box is laid out whole before it shows: a text of millions would keep the
// editor busy for minutes, so the box shows its first 32,768 characters.
TEST_F(GlobalDialogs, BoxesShowTheStartOfAHugeText) {
  const struct {
    const char* code;
    int button;
  } cases[] = {{"alert(string.rep('x', 2^26 + 1))", IDOK}, {"confirm(string.rep('x', 2^26 + 1))", IDYES}};
  for (const auto& c : cases) {
    int shown = 0;
    DialogAnswerer answer([&](HWND box) {
      // Asking for the length avoids copying the text. Both scripts build 2^26 + 1 = 67,108,865
      // characters, far above the limit.
      shown = GetWindowTextLengthW(GetDlgItem(box, 0xFFFF));
      pressButton(c.button)(box);
    });
    EXPECT_EQ(runLua(c.code), std::nullopt) << c.code;
    EXPECT_TRUE(answer.finish()) << c.code;
    EXPECT_EQ(shown, 32768) << c.code;
  }
}

TEST_F(GlobalDialogs, ConfirmIsTrueForYesOnly) {
  BoxSeen seen = answerBox("answer = confirm('Really?')", IDNO);
  EXPECT_EQ(luaValue("answer"), "false");
  EXPECT_EQ(seen.title, L"Question");
  EXPECT_EQ(seen.text, L"Really?");
  EXPECT_EQ(seen.buttons, (std::vector<int>{IDYES, IDNO}));
  EXPECT_EQ(seen.icon, LoadIconW(nullptr, IDI_WARNING));
  seen = answerBox("answer = confirm('Really?', 'Sure')", IDYES);
  EXPECT_EQ(luaValue("answer"), "true");
  EXPECT_EQ(seen.title, L"Sure");
  // runLua gives the error message, or nothing on success. A call that raised no error would
  // become "" here, where find returns npos and the check fails.
  EXPECT_NE(runLua("confirm()").value_or("").find("bad argument #1 to 'confirm' (string expected"),
            std::string::npos);
}

struct PromptSeen {
  std::wstring title, label, entry;
  std::vector<std::wstring> history;
};

// Runs a prompt call (its results go to the table r), reads the dialog and
// answers it: entry given replaces the entry, pick picks a history entry.
PromptSeen answerPrompt(const std::string& call, int button, const wchar_t* entry = nullptr,
                        int pick = -1) {
  PromptSeen seen;
  DialogAnswerer answer([&](HWND dialog) {
    HWND field = GetDlgItem(dialog, IDC_SCRIPT_FIELD);
    seen.title = windowText(dialog);
    seen.label = windowText(GetDlgItem(dialog, IDC_SCRIPT_LABEL));
    seen.entry = windowText(field);
    const int count = static_cast<int>(SendMessageW(field, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the extra
      // character. For "x" the buffer has 2 characters, 1 is returned, and resize cuts the null
      // off again.
      std::wstring item(SendMessageW(field, CB_GETLBTEXTLEN, i, 0) + 1, L'\0');
      item.resize(SendMessageW(field, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data())));
      seen.history.push_back(item);
    }
    // Null and empty differ here: null keeps the default in the field, while L"" clears it. A pick
    // counts from 0, so 1 selects the second history entry.
    if (entry) SetWindowTextW(field, entry);
    if (pick >= 0) SendMessageW(field, CB_SETCURSEL, pick, 0);
    pressButton(button)(dialog);
  });
  // keep stores the number of results in r.n, since a plain table cannot tell a nil result from no
  // result. An emptied prompt gives n = 1 with r[1] nil, a cancelled one n = 0.
  EXPECT_EQ(runLua("local function keep(...) r = {n = select('#', ...), ...} end\n"
                   "keep(" + call + ")"),
            std::nullopt)
      << call;
  EXPECT_TRUE(answer.finish()) << call;
  return seen;
}

TEST_F(GlobalDialogs, PromptOffersTheDefaultAndTheHistory) {
  const PromptSeen seen = answerPrompt("prompt('Name:', 'abc', nil, {'x', '', 'y'})", IDOK);
  EXPECT_EQ(seen.title, L"Input request");
  EXPECT_EQ(seen.label, L"Name:");
  EXPECT_EQ(seen.entry, L"abc");
  EXPECT_EQ(seen.history, (std::vector<std::wstring>{L"x", L"y"}));
  EXPECT_EQ(luaValue("r.n .. r[1]"), "1abc");
}

TEST_F(GlobalDialogs, PromptGivesTheEntryNilForAnEmptyOneAndNothingWhenCancelled) {
  answerPrompt("prompt('Name:', 'abc', 'Who')", IDOK, L"typed");
  EXPECT_EQ(luaValue("r.n .. r[1]"), "1typed");
  answerPrompt("prompt('Name:', 'abc')", IDOK, L"");
  EXPECT_EQ(luaValue("r.n .. tostring(r[1])"), "1nil");
  answerPrompt("prompt('Name:', 'abc')", IDCANCEL);
  EXPECT_EQ(luaValue("r.n"), "0");
  answerPrompt("prompt('Name:', nil, nil, {'first', 'second'})", IDOK, nullptr, 1);
  EXPECT_EQ(luaValue("r[1]"), "second");
}

TEST_F(GlobalDialogs, PromptHistoryTakesTextsAndNumbersOnly) {
  // The table and the boolean are skipped without an error, and the items after them still count:
  // 5 follows y as text.
  const PromptSeen seen = answerPrompt("prompt('Pick:', '', 'T', {'x', {}, 'y', 5, true})", IDCANCEL);
  EXPECT_EQ(seen.title, L"T");
  EXPECT_EQ(seen.entry, L"");
  EXPECT_EQ(seen.history, (std::vector<std::wstring>{L"x", L"y", L"5"}));
}

TEST_F(GlobalDialogs, PromptRefusesAHistoryThatIsNoTable) {
  EXPECT_NE(runLua("prompt('Name:', 'abc', 'T', 5)").value_or("").find(
                "bad argument #4 to 'prompt' (table expected, got number)"),
            std::string::npos);
  EXPECT_NE(runLua("prompt()").value_or("").find("bad argument #1 to 'prompt' (string expected"),
            std::string::npos);
}

TEST_F(GlobalDialogs, ModalChoiceGivesTheItemAndItsNumber) {
  DialogAnswerer answer([](HWND dialog) {
    // List box indexes start at 0 and Lua numbers at 1, so selecting 1 yields "two" and 2. The
    // string passed as fourth argument does not make the choice modeless.
    SendMessageW(GetDlgItem(dialog, IDC_SCRIPT_FIELD), LB_SETCURSEL, 1, 0);
    pressButton(IDOK)(dialog);
  });
  ASSERT_EQ(runLua("text, number = choice('Which?', {'one', 'two', 'three'}, nil, 'not a boolean')"),
            std::nullopt);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Input request");
  EXPECT_EQ(luaValue("text"), "two");
  EXPECT_EQ(luaValue("number"), "2");
}

TEST_F(GlobalDialogs, ModelessChoiceReturnsAHandleAtOnce) {
  ASSERT_EQ(runLua("handle = choice('Which?', {'one', 'two'}, 'Later', true)"), std::nullopt);
  EXPECT_EQ(luaValue("type(handle)"), "choicehandle");
  EXPECT_EQ(luaValue("#handle .. handle[2]"), "2two");
  ASSERT_EQ(modelessDialogs.windows.size(), 1u);
  EXPECT_EQ(luaValue("handle.closed"), "false");
}

TEST_F(GlobalDialogs, ChoiceRefusesItemsThatAreNoTable) {
  EXPECT_NE(runLua("choice('Which?', 'one')").value_or("").find(
                "bad argument #2 to 'choice' (table expected, got string)"),
            std::string::npos);
  EXPECT_NE(runLua("choice()").value_or("").find("bad argument #1 to 'choice' (string expected"),
            std::string::npos);
}

TEST_F(GlobalDialogs, DialogsOfABackgroundRunAreOwnedByTheMainWindow) {
  HWND owner = nullptr;
  DWORD thread = 0;
  DialogAnswerer answer([&](HWND box) {
    owner = GetWindow(box, GW_OWNER);
    thread = GetWindowThreadProcessId(box, nullptr);
    pressButton(IDYES)(box);
  });
  ASSERT_EQ(runLua("answered = nil\n"
                   "executeInBackground(function() answered = confirm('From behind?') end)"),
            std::nullopt);
  // The box asks the main window to step aside: the UI thread keeps serving.
  ASSERT_TRUE(waitUntil([] { return luaValue("answered") == "true"; }, 8000));
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(owner, editor.mainWindow);
  // Two threads laying out text at once corrupted Wine's font caches.
  EXPECT_EQ(thread, GetCurrentThreadId()) << "the UI thread owns every window, a background run's too";
}

// While another dialog is open (the main window disabled), a background run's
// dialog waits, and shows once that one has closed.
TEST_F(GlobalDialogs, ABackgroundRunsDialogWaitsWhileAnotherIsOpen) {
  EnableWindow(editor.mainWindow, FALSE);
  ASSERT_EQ(runLua("answered = nil\n"
                   "executeInBackground(function() answered = confirm('After the other?') end)"),
            std::nullopt);
  const ULONGLONG until = GetTickCount64() + 500;
  // Messages are pumped on each pass, so a dialog request from the background run would be served
  // here if the disabled window did not hold it back.
  while (GetTickCount64() < until) {
    pumpMessages();
    ASSERT_EQ(findProcessDialog(), nullptr) << "shown while another dialog was open";
    Sleep(10);
  }
  // The answerer is set up before the window is enabled again, so it is already there when the
  // waiting box appears.
  DialogAnswerer answer(pressButton(IDYES));
  EnableWindow(editor.mainWindow, TRUE);
  ASSERT_TRUE(waitUntil([] { return luaValue("answered") == "true"; }, 8000));
  EXPECT_TRUE(answer.finish());
}

// Ctrl+Break ends the wait: the run gets the cancelled result or stops at
// its next step, and no dialog shows afterwards.
TEST_F(GlobalDialogs, CtrlBreakEndsABackgroundRunsWaitForItsDialog) {
  EnableWindow(editor.mainWindow, FALSE);
  ASSERT_EQ(runLua("answered = nil\n"
                   "executeInBackground(function() local a = confirm('Never shown') answered = tostring(a) end)"),
            std::nullopt);
  for (int i = 0; i < 30; ++i) {
    pumpMessages();
    Sleep(10);
  }
  interruptScripts();
  // Either ending counts: confirm returned false and the run stored "false", or the run was
  // stopped and a script window shows the interruption message. answered starts as nil, so a run
  // still waiting matches neither.
  const auto ended = [] {
    if (luaValue("answered") == "false") return true;
    for (HWND window : scriptWindows())
      if (windowText(fieldOf(window)).find(L"script interrupted by the user") != std::wstring::npos) return true;
    return false;
  };
  EXPECT_TRUE(waitUntil(ended, 5000));
  EnableWindow(editor.mainWindow, TRUE);
  const ULONGLONG until = GetTickCount64() + 300;
  while (GetTickCount64() < until) {
    pumpMessages();
    // The script windows are passed along so that the one showing the interruption message is not
    // taken for a dialog.
    ASSERT_EQ(findProcessDialog(scriptWindows()), nullptr) << "shown after the run was stopped";
    Sleep(10);
  }
}

std::string temporaryFile(const std::string& name) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + name;
}

TEST_F(GlobalDialogs, FileDialogsGiveThePathOrNothing) {
  const std::string fresh = temporaryFile("welo-save-dialog-new.txt");
  // The file must not exist, or the save dialog would ask about overwriting, a question that
  // chooseOk does not answer.
  DeleteFileA(fresh.c_str());
  const std::string existing = temporaryFile("welo-open-dialog.txt");
  std::ofstream(existing) << "here";

  std::wstring title;
  const auto chooseOk = [&title](HWND dialog) {
    title = windowText(dialog);
    pressButton(IDOK)(dialog);
  };
  {
    DialogAnswerer answer(chooseOk);
    // Lua's long brackets take the path literally; in a quoted string its backslashes would start
    // escape sequences.
    ASSERT_EQ(runLua("r = {saveDialog([[" + fresh + "]], 'Keep it')}"), std::nullopt);
    ASSERT_TRUE(answer.finish());
  }
  EXPECT_EQ(title, L"Keep it");
  EXPECT_EQ(luaValue("#r .. r[1]"), "1" + fresh);
  {
    DialogAnswerer answer(chooseOk);
    ASSERT_EQ(runLua("r = {openDialog([[" + existing + "]])}"), std::nullopt);
    ASSERT_TRUE(answer.finish());
  }
  EXPECT_EQ(luaValue("#r .. r[1]"), "1" + existing);
  for (const char* call : {"saveDialog()", "openDialog('x.txt', 'Pick')"}) {
    DialogAnswerer answer(pressButton(IDCANCEL));
    ASSERT_EQ(runLua(std::string("r = {") + call + "}"), std::nullopt);
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(luaValue("#r"), "0") << call;
  }
  DeleteFileA(existing.c_str());
}

TEST_F(GlobalDialogs, SavingOverAnExistingFileAsksFirst) {
  const std::string existing = temporaryFile("welo-save-dialog-old.txt");
  std::ofstream(existing) << "old";
  std::wstring question;
  DialogAnswerer answer([&question](HWND dialog) {
    // Posted: the question comes up inside the dialog's handling of OK.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    HWND box = nullptr;
    // Looks for the question for up to 250 * 20 ms = 5 seconds, passing the save dialog itself as
    // the window to skip. If no box turns up, question stays empty and the check below fails.
    for (int tries = 0; tries < 250 && !box; ++tries) {
      Sleep(20);
      box = findProcessDialog({dialog});
    }
    if (!box) return;
    Sleep(50);
    question = windowText(GetDlgItem(box, 0xFFFF));
    pressButton(IDYES)(box);
  });
  ASSERT_EQ(runLua("r = {saveDialog([[" + existing + "]])}"), std::nullopt);
  ASSERT_TRUE(answer.finish());
  EXPECT_FALSE(question.empty()) << "the overwrite question was asked";
  EXPECT_EQ(luaValue("r[1]"), existing);
  DeleteFileA(existing.c_str());
}

}  // namespace
