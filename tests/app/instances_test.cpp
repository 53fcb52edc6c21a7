/*
 * Runs the editor as separate processes and checks from outside how instances share files and
 * treat the path on the command line. A test starts a child, waits for a window by its title,
 * reads the text of its edit control, and then closes the window and waits for the process to end.
 * Since the children run on their own time, each step that depends on them waits with a time
 * limit.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/files_and_processes.h"

namespace {

// Real editor processes, started from a private copy of the program so that
// their settings file stays in the test's folder.
class Instances : public testing::Test {
 protected:
  void SetUp() override {
    program = root.file(L"welo.exe");
    ASSERT_TRUE(CopyFileW(editorProgram().c_str(), program.c_str(), FALSE));
    // With no start-up script the editor would report one in its own window.
    writeBytes(root.file(L"startup.lua"), "");
    document = root.file(L"shared.txt");
    writeBytes(document, "shared text");
  }
  bool start(ChildProcess& child, const std::wstring& arguments) {
    return startChild(child, program, arguments, root.path());
  }
  static std::wstring editText(HWND mainWindow) {
    return textOfWindow(FindWindowExW(mainWindow, nullptr, L"Edit", nullptr));
  }
  // Posts the close message, so the test is not held up inside the child's window procedure. The
  // document must be unmodified: a question about saving would keep the process from ending within
  // the 15 seconds.
  static void close(ChildProcess& child, HWND mainWindow) {
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(child.waitForExit(15000), 0u);
  }
  TempFolder root;
  std::wstring program, document;
};

TEST_F(Instances, SecondInstanceOnTheSameFileLeavesItToTheFirst) {
  ChildProcess first;
  ASSERT_TRUE(start(first, document));
  HWND firstWindow = waitForTitle(L"shared.txt - Welo", first.info.dwProcessId, 20000);
  ASSERT_NE(firstWindow, nullptr);
  EXPECT_EQ(processOf(firstWindow), first.info.dwProcessId);
  EXPECT_EQ(editText(firstWindow), L"shared text");

  ChildProcess second;
  ASSERT_TRUE(start(second, document));
  EXPECT_EQ(second.waitForExit(20000), 0u) << "the second instance ends itself";
  // A wait of 0 just samples the state: the first process must still be running after the second
  // has ended.
  EXPECT_EQ(first.waitForExit(0), STILL_ACTIVE);

  // Another letter case is another path to the instances: the file opens again.
  std::wstring otherCase = document;
  // Windows finds files without regard to letter case, so the upper-case path still leads to the
  // same file and the same text.
  for (wchar_t& c : otherCase) c = towupper(c);
  ChildProcess third;
  ASSERT_TRUE(start(third, L"\"" + otherCase + L"\""));
  HWND thirdWindow = waitForTitle(L"SHARED.TXT - Welo", 0, 20000);
  ASSERT_NE(thirdWindow, nullptr);
  EXPECT_EQ(processOf(thirdWindow), third.info.dwProcessId);
  EXPECT_EQ(editText(thirdWindow), L"shared text");
  EXPECT_EQ(third.waitForExit(0), STILL_ACTIVE);

  close(third, thirdWindow);
  close(first, firstWindow);
}

TEST_F(Instances, MissingFileOnTheCommandLineGivesAnEmptyDocumentUnderItsName) {
  ChildProcess editor;
  ASSERT_TRUE(start(editor, root.file(L"not there.txt")));
  HWND window = waitForTitle(L"not there.txt - Welo", editor.info.dwProcessId, 20000);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dialogOf(editor.info.dwProcessId, 1000), nullptr) << "no error box";
  EXPECT_EQ(editText(window), L"");
  close(editor, window);
}

TEST_F(Instances, ARefusedCommandLineFileIsNotTakenAsTheDocumentsName) {
  const std::wstring binary = root.file(L"binary.dat");
  // The length 5 is given because the string would otherwise end at the zero byte and hold just
  // "ab".
  writeBytes(binary, std::string("ab\0cd", 5));
  ChildProcess editor;
  ASSERT_TRUE(start(editor, binary));
  HWND box = dialogOf(editor.info.dwProcessId, 20000);
  ASSERT_NE(box, nullptr) << "the refusal is explained";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  HWND window = waitForTitle(L"Untitled - Welo", editor.info.dwProcessId, 20000);
  ASSERT_NE(window, nullptr) << "a save must not overwrite the file it could not show";
  close(editor, window);
  EXPECT_EQ(readBytes(binary), std::string("ab\0cd", 5));
}

TEST_F(Instances, OpenInANewInstanceStartsAnotherProcessOnTheFile) {
  ChildProcess editor;
  ASSERT_TRUE(start(editor, L""));
  HWND window = waitForTitle(L"Untitled - Welo", editor.info.dwProcessId, 20000);
  ASSERT_NE(window, nullptr);
  // Posted, not sent: the command opens a dialog, and a sent message would not return before that
  // dialog was closed, leaving the test unable to fill it in.
  PostMessageW(window, WM_COMMAND, 1007, 0);
  HWND dialog = dialogOf(editor.info.dwProcessId, 10000);
  ASSERT_NE(dialog, nullptr);
  typeFileName(document)(dialog);

  // The editor starts this process, not the test, so its ID is not known beforehand; it is
  // compared after the window is found.
  HWND started = waitForTitle(L"shared.txt - Welo", 0, 20000);
  ASSERT_NE(started, nullptr);
  EXPECT_NE(processOf(started), editor.info.dwProcessId);
  EXPECT_EQ(editText(started), L"shared text");
  EXPECT_EQ(textOfWindow(window), L"Untitled - Welo") << "the first instance keeps its document";

  // The handle is opened before the close message, while the window can still tell its process.
  // Afterwards both may be gone, and there would be nothing to wait on.
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processOf(started));
  PostMessageW(started, WM_CLOSE, 0, 0);
  EXPECT_TRUE(waitPumping(process, 15000));
  CloseHandle(process);
  close(editor, window);
}

}  // namespace
