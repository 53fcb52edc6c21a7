#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "app/crash_report.h"
#include "app/editor_state.h"
#include "app/fatal_error.h"
#include "app/message_loop.h"
#include "document/recovery_copies.h"
#include "document/recovery_writer.h"
#include "editing/edit_control.h"
#include "resources/resource_ids.h"
#include "script/run_on_ui_thread.h"
#include "script/sent_ui_calls.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"
#include "support/files_and_processes.h"

namespace {

// The message for a backup at that full path, with the crash report at report.
std::wstring savedMessage(const std::wstring& path, const std::wstring& report = L"") {
  std::wstring message = L"A fatal error occurred and the application must immediately be closed.\r\nA backup of the "
                         L"currently editing file has been saved in " + path + L".";
  if (!report.empty()) message += L"\r\nA report of the error has been saved in " + report + L".";
  return message + L"\r\nWe are sorry for the inconvenience.";
}

TEST(FatalError, Melody) {
  std::vector<int> notes;
  int restsAfterLastNote = 0, steps = 0;
  for (int value : fatalMelody) {
    // A value below -99 ends the tune, one from -99 to -50 is a rest, and a higher one is a note.
    if (value < -99) break;
    ++steps;
    if (value <= -50) {
      ++restsAfterLastNote;
    } else {
      notes.push_back(noteFrequency(value));
      // Each note starts the count again, so only the rests that close the tune remain in it.
      restsAfterLastNote = 0;
    }
  }
  EXPECT_EQ(notes, (std::vector<int>{1047, 659, 698, 740, 784, 880, 988, 1047}));
  // The 28 steps are the 8 notes and 20 rests; 6 of those rests come after the last note, which
  // gives the 720 below.
  EXPECT_EQ(steps, 28);
  EXPECT_EQ(restsAfterLastNote * 120, 720) << "silence before the backup is written";
  EXPECT_EQ(noteFrequency(-3), 440);
}

TEST(FatalError, MessageNamesWhereTheBackupIs) {
  EXPECT_EQ(fatalErrorMessage(std::wstring(L"C:\\temp\\welo-auto-save.tmp")),
            savedMessage(L"C:\\temp\\welo-auto-save.tmp"));
  EXPECT_NE(fatalErrorMessage(std::nullopt).find(L"No backup of the currently editing file could be saved."),
            std::wstring::npos);
  EXPECT_EQ(fatalErrorMessage(std::wstring(L"C:\\temp\\welo-auto-save.tmp"), L"C:\\temp\\welo-crash.txt"),
            savedMessage(L"C:\\temp\\welo-auto-save.tmp", L"C:\\temp\\welo-crash.txt"));
}

// The child half: these run only in a child process started by the tests
// below, which read what they leave behind.

std::wstring childText() {
  // The buffer is zeroed, so a variable that is not set gives an empty text.
  wchar_t text[256] = {};
  GetEnvironmentVariableW(L"WELO_CHILD_TEXT", text, 256);
  return text;
}

// In the folder the child started in.
std::wstring& messageFile() {
  static std::wstring path;
  return path;
}

// Writes the fatal error message where the parent can read it, then closes it.
void recordMessage(HWND box) {
  HWND label = GetDlgItem(box, 0xFFFF);
  wchar_t text[1024] = {};
  GetWindowTextW(label, text, 1024);
  HANDLE file = CreateFileW(messageFile().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(wcslen(text) * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  pressButton(IDOK)(box);
}

void startChildEditor() {
  wchar_t folder[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH + 1, folder);
  messageFile() = std::wstring(folder) + L"\\message.txt";
  ensureEditorStarted();
  setEditText(childText());
}

// The DISABLED_ prefix keeps this test out of an ordinary run; the parent asks for it by name
// together with --gtest_also_run_disabled_tests.
TEST(FatalErrorChild, DISABLED_Command) {
  startChildEditor();
  // The answerer has to be in place before the command is sent, because SendMessageW does not
  // return while the message box waits for its button.
  DialogAnswerer answer(recordMessage, 20000);
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_FATAL_ERROR, 0);
}

// The Open and Save as dialogs change the current folder; the backup's
// folder was fixed at start-up.
TEST(FatalErrorChild, DISABLED_CommandAfterFolderChange) {
  startChildEditor();
  wchar_t elsewhere[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, elsewhere);
  SetCurrentDirectoryW(elsewhere);
  DialogAnswerer answer(recordMessage, 20000);
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_FATAL_ERROR, 0);
}

// The child text is in the recovery copy; the control then holds more.
void startWithCopyBehind() {
  startChildEditor();
  setModified(editControl, true);
  copyDocumentNow();
  ASSERT_TRUE(waitForCopyWrites(10000));
  SendMessageW(editControl, EM_SETSEL, 0, -1);
  SendMessageW(editControl, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((childText() + L"+").c_str()));
}

// Ctrl+Shift+Delete seen by the watcher while the UI thread answers nothing:
// the backup comes from the recovery copy.
TEST(FatalErrorChild, DISABLED_EmergencyExitWhileStuck) {
  startWithCopyBehind();
  DialogAnswerer answer(recordMessage, 20000);
  std::thread watcher(emergencyExitFromWatcher);
  Sleep(INFINITE);
}

// The same while the UI thread goes on: it runs the exit with its own text.
TEST(FatalErrorChild, DISABLED_EmergencyExitWhileFree) {
  startWithCopyBehind();
  DialogAnswerer answer(recordMessage, 20000);
  std::thread watcher(emergencyExitFromWatcher);
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  waitPumping(never, 20000);
}

// volatile keeps the compiler from dropping the write.
void writeThroughNull(void*) { *static_cast<volatile int*>(nullptr) = 1; }

TEST(FatalErrorChild, DISABLED_FaultInWindowProcedure) {
  startChildEditor();
  DialogAnswerer answer(recordMessage, 20000);
  runOnUiThread(UiCall{writeThroughNull, nullptr});
}

// Runs fault on a worker thread while the main thread keeps serving its
// windows, as the message loop does.
void faultOnAnotherThread(void (*fault)()) {
  startChildEditor();
  DialogAnswerer answer(recordMessage, 20000);
  std::thread worker(fault);
  // Nothing sets this event, so the main thread serves messages until the process ends or 20
  // seconds have passed.
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  waitPumping(never, 20000);
  worker.join();
}

TEST(FatalErrorChild, DISABLED_FaultOnAnotherThread) {
  faultOnAnotherThread([] { writeThroughNull(nullptr); });
}

TEST(FatalErrorChild, DISABLED_UncaughtException) {
  // An exception that leaves a std::thread's function leads to std::terminate; no test code above
  // it can catch it.
  faultOnAnotherThread([] { throw std::bad_alloc(); });
}

// A message queue that only ever fails: the loop must not spin for ever.
TEST(FatalErrorChild, DISABLED_MessageLoopKeepsFailing) {
  startChildEditor();
  DialogAnswerer answer(recordMessage, 20000);
  runMessageLoop([](MSG&) -> BOOL { return -1; });
}

// The signals a C runtime raises for faults: 11, 8 and 4.
TEST(FatalErrorChild, DISABLED_RaisedSignal) {
  startChildEditor();
  DialogAnswerer answer(recordMessage, 20000);
  wchar_t number[8] = {};
  GetEnvironmentVariableW(L"WELO_CHILD_SIGNAL", number, 8);
  raise(_wtoi(number));
}

// The order matters: places before the expected one are blocked by comparing with <, and the first
// three values index the names in placeFolder. NOWHERE has no name there and must not be passed to
// it.
enum Place { CURRENT_FOLDER, PROGRAM_FOLDER, TEMPORARY_FOLDER, NOWHERE };

struct BackupCase {
  const char* what;
  const wchar_t* child;
  std::wstring text;
  Place blockedUpTo;  // places before this one cannot take the backup
  std::string bytes;
  const char* cause;  // what the crash report says first about the fault
  int signal = 0;     // for the RaisedSignal child
};

// Members are destroyed in reverse order, so the process goes before the folder it ran in.
struct RunningChild {
  std::unique_ptr<TempFolder> root;
  ChildProcess process;
};

std::wstring placeFolder(const TempFolder& root, Place place) {
  const wchar_t* names[] = {L"work", L"program", L"temp"};
  return root.file(names[place]);
}

TEST(FatalError, BackupIsWrittenAndTheProcessEndsWithStatus1) {
  const std::wstring lines = L"a\r\nb";
  const char* noException = "Cause: no processor exception";
  const char* accessViolation = "Exception: 0xC0000005 (access violation, writing 0x00000000)";
  const BackupCase cases[] = {
      {"command, one letter", L"Command", L"x", CURRENT_FOLDER, std::string("x\0", 2), noException},
      {"command, empty document", L"Command", L"", CURRENT_FOLDER, "", noException},
      {"command after the current folder changed", L"CommandAfterFolderChange", L"x", CURRENT_FOLDER,
       std::string("x\0", 2), noException},
      {"emergency exit, UI thread stuck", L"EmergencyExitWhileStuck", L"x", CURRENT_FOLDER, std::string("x\0", 2),
       noException},
      {"emergency exit, UI thread free", L"EmergencyExitWhileFree", L"x", CURRENT_FOLDER,
       std::string("x\0+\0", 4), noException},
      {"current folder unwritable", L"Command", lines, PROGRAM_FOLDER, std::string("a\0\r\0\n\0b\0", 8),
       noException},
      {"program folder unwritable too", L"Command", L"x", TEMPORARY_FOLDER, std::string("x\0", 2), noException},
      {"nowhere to write", L"Command", L"x", NOWHERE, "", noException},
      {"access violation in a window procedure", L"FaultInWindowProcedure", L"x", CURRENT_FOLDER,
       std::string("x\0", 2), accessViolation},
      {"access violation on another thread", L"FaultOnAnotherThread", lines, CURRENT_FOLDER,
       std::string("a\0\r\0\n\0b\0", 8), accessViolation},
      {"exception nobody catches", L"UncaughtException", L"x", CURRENT_FOLDER, std::string("x\0", 2),
       noException},
      {"a message queue that keeps failing", L"MessageLoopKeepsFailing", L"x", CURRENT_FOLDER,
       std::string("x\0", 2), noException},
      {"signal 11", L"RaisedSignal", L"x", CURRENT_FOLDER, std::string("x\0", 2), noException, SIGSEGV},
      {"signal 8", L"RaisedSignal", L"x", CURRENT_FOLDER, std::string("x\0", 2), noException, SIGFPE},
      {"signal 4", L"RaisedSignal", L"x", CURRENT_FOLDER, std::string("x\0", 2), noException, SIGILL},
  };
  // The children run side by side: each spends seconds on its tune.
  std::vector<RunningChild> children(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const BackupCase& c = cases[i];
    children[i].root = std::make_unique<TempFolder>();
    const TempFolder& root = *children[i].root;
    for (Place place : {CURRENT_FOLDER, PROGRAM_FOLDER, TEMPORARY_FOLDER}) {
      CreateDirectoryW(placeFolder(root, place).c_str(), nullptr);
      if (place < c.blockedUpTo)
        CreateDirectoryW((placeFolder(root, place) + L"\\" + BACKUP_FILE_NAME).c_str(), nullptr);
    }
    const std::wstring program = placeFolder(root, PROGRAM_FOLDER) + L"\\child.exe";
    ASSERT_TRUE(CopyFileW(thisProgram().c_str(), program.c_str(), FALSE));
    const std::wstring temp = placeFolder(root, TEMPORARY_FOLDER) + L"\\";
    ASSERT_TRUE(startChild(children[i].process, program,
                           std::wstring(L"--gtest_also_run_disabled_tests --gtest_catch_exceptions=0 "
                                        L"--gtest_filter=FatalErrorChild.DISABLED_") + c.child,
                           placeFolder(root, CURRENT_FOLDER),
                           {L"WELO_CHILD_TEXT=" + c.text, L"TMP=" + temp, L"TEMP=" + temp,
                            L"WELO_CHILD_SIGNAL=" + std::to_wstring(c.signal)}))
        << c.what;
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const BackupCase& c = cases[i];
    const TempFolder& root = *children[i].root;
    EXPECT_EQ(children[i].process.waitForExit(60000), 1u) << c.what;
    std::string message = readBytes(placeFolder(root, CURRENT_FOLDER) + L"\\message.txt");
    std::wstring shown(reinterpret_cast<const wchar_t*>(message.data()), message.size() / 2);
    // The crash report lies beside the backup, or in the current folder without one.
    const std::wstring report =
        placeFolder(root, c.blockedUpTo == NOWHERE ? CURRENT_FOLDER : c.blockedUpTo) + L"\\" + CRASH_REPORT_NAME;
    EXPECT_NE(readBytes(report).find(c.cause), std::string::npos) << c.what << "\n" << readBytes(report);
    EXPECT_NE(shown.find(L"A report of the error has been saved in " + report + L"."), std::wstring::npos)
        << c.what;
    if (c.blockedUpTo == NOWHERE) {
      EXPECT_NE(shown.find(L"No backup"), std::wstring::npos) << c.what;
      continue;
    }
    const std::wstring backup = placeFolder(root, c.blockedUpTo) + L"\\" + BACKUP_FILE_NAME;
    EXPECT_EQ(readBytes(backup), c.bytes) << c.what;
    EXPECT_EQ(shown, savedMessage(backup, report)) << c.what;
  }
}

}  // namespace
