// Files, folders, file dialogs and child processes for the tests.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

void writeBytes(const std::wstring& path, const std::string& bytes);
std::string readBytes(const std::wstring& path);
bool fileExists(const std::wstring& path);
// Sets the file's last-write time to that many seconds since 1970 (UTC; before it when negative).
void setWriteTime(const std::wstring& path, long long seconds);

// The file name field of an Open or Save as dialog, or nullptr.
HWND fileNameField(HWND dialog);
// A DialogAnswerer action for the Open and Save as dialogs: types the name into
// the file name field and presses OK.
std::function<void(HWND)> typeFileName(const std::wstring& name);

// Answers several dialogs one after another, each once the previous one has
// gone; records each dialog's title and message text.
struct DialogSequence {
  std::vector<std::function<void(HWND)>> steps;
  std::vector<std::wstring> titles, texts;
};
std::function<void(HWND)> answerInOrder(DialogSequence& sequence);

// Runs the modal loops of this thread's windows while waiting, so a child
// that sends to this process's windows is not kept waiting.
bool waitPumping(HANDLE object, DWORD timeoutMs);

struct ChildProcess {
  PROCESS_INFORMATION info = {};
  bool started = false;
  ~ChildProcess();
  // The exit code, or STILL_ACTIVE when it did not end within the time.
  DWORD waitForExit(DWORD timeoutMs);
  void kill();
};

// Starts program with the command line (the program name is put in front),
// in folder, with extra "NAME=value" variables added to this environment.
bool startChild(ChildProcess& child, const std::wstring& program, const std::wstring& arguments,
                const std::wstring& folder, const std::vector<std::wstring>& variables = {});

// This test executable and the editor built beside its folder.
std::wstring thisProgram();
std::wstring editorProgram();

// The top-level window of class "WeloWnd10" owned by the process, or nullptr.
HWND mainWindowOf(DWORD processId, DWORD timeoutMs);
// A visible dialog ("#32770") of another process, or nullptr.
HWND dialogOf(DWORD processId, DWORD timeoutMs);
// An editor main window with exactly this title in another process (that
// process when given, else any), or nullptr.
HWND waitForTitle(const std::wstring& title, DWORD processId, DWORD timeoutMs);
DWORD processOf(HWND window);
// The text of a window of any process (its control's own text, not a caption copy).
std::wstring textOfWindow(HWND window);
