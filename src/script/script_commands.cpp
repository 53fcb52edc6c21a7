#include "script/script_commands.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "script/script_activity.h"
#include "script/script_hooks.h"
#include "script/script_lock.h"

namespace {

struct RunningCommand {
  HANDLE process = nullptr;
  HANDLE job = nullptr;  // holds the command and its children; null where none could be made
  HANDLE stoppable() const { return job ? job : process; }
};

std::wstring commandInterpreter() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"COMSPEC", path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(path) : std::wstring(L"cmd.exe");
}

HANDLE newJob(HANDLE process) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job && AssignProcessToJobObject(job, process)) return job;
  if (job) CloseHandle(job);
  return nullptr;
}

// "interpreter /c command", as system and _popen run it; with the standard
// handle given in place of this process's one.
std::optional<RunningCommand> startCommand(const std::wstring& command, HANDLE input, HANDLE output) {
  std::wstring line = L"\"" + commandInterpreter() + L"\" /c " + command;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (input || output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input ? input : GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output ? output : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                      &started))
    return std::nullopt;
  RunningCommand running{started.hProcess, newJob(started.hProcess)};
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  addScriptChild(running.stoppable());
  // Interrupted while it started: the interruption has passed it by.
  if (scriptInterrupted()) TerminateJobObject(running.stoppable(), 1) || TerminateProcess(running.process, 1);
  return running;
}

int waitForCommand(RunningCommand& running) {
  WaitForSingleObject(running.process, INFINITE);  // an interruption ends it
  removeScriptChild(running.stoppable());
  DWORD status = static_cast<DWORD>(-1);
  GetExitCodeProcess(running.process, &status);
  if (running.job) CloseHandle(running.job);
  CloseHandle(running.process);
  return static_cast<int>(status);
}

struct Pipe {
  FILE* stream;
  RunningCommand command;
};

std::mutex pipesGuard;
std::vector<Pipe> pipes;

}  // namespace

int runScriptCommand(const std::wstring& command) {
  if (scriptMustStop()) return -1;
  std::optional<RunningCommand> running = startCommand(command, nullptr, nullptr);
  if (!running) return -1;
  ScriptLockLent waiting;  // the editor's events go on meanwhile
  return waitForCommand(*running);
}

FILE* openCommandPipe(const std::wstring& command, const char* mode) {
  if (scriptMustStop()) return nullptr;
  const bool reading = mode[0] != 'w';
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return nullptr;
  HANDLE ours = reading ? readEnd : writeEnd, theirs = reading ? writeEnd : readEnd;
  SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
  std::optional<RunningCommand> running = startCommand(command, reading ? theirs : nullptr, reading ? nullptr : theirs);
  CloseHandle(theirs);  // the command's end: once it ends, reading meets the end
  if (!running) {
    CloseHandle(ours);
    return nullptr;
  }
  const int flags = (reading ? _O_RDONLY : _O_WRONLY) | (std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT);
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(ours), flags);
  FILE* stream = descriptor == -1 ? nullptr : _fdopen(descriptor, mode);
  if (!stream) {
    if (descriptor == -1) CloseHandle(ours); else _close(descriptor);
    TerminateJobObject(running->stoppable(), 1) || TerminateProcess(running->process, 1);
    waitForCommand(*running);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(pipesGuard);
  pipes.push_back({stream, *running});
  return stream;
}

int closeCommandPipe(FILE* stream) {
  std::optional<RunningCommand> running;
  {
    std::lock_guard<std::mutex> lock(pipesGuard);
    for (auto pipe = pipes.begin(); pipe != pipes.end(); ++pipe)
      if (pipe->stream == stream) {
        running = pipe->command;
        pipes.erase(pipe);
        break;
      }
  }
  if (!running) return -1;
  fclose(stream);
  return waitForCommand(*running);
}
