// The commands scripts run (os.execute, io.popen), as the C runtime's
// system and _popen run them, through the command interpreter, but as child
// processes held in a job, so that interrupting the script ends them and
// their own children: a script waiting for one can be stopped.
#pragma once
#include <stdio.h>

#include <string>

// Runs command and waits for it; its exit status, -1 when it could not run.
// A background run lends the lock to the UI thread meanwhile.
int runScriptCommand(const std::wstring& command);
// The command started with its standard output (mode "r") or input ("w")
// connected to the stream returned; null when it could not start.
FILE* openCommandPipe(const std::wstring& command, const char* mode);
// Closes a stream openCommandPipe gave and waits for its command: the exit
// status, -1 for a stream that is not such a pipe.
int closeCommandPipe(FILE* stream);
