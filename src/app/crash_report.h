// Crash reports users can send: after a fatal fault, welo-crash.txt beside
// the backup says what faulted and where (exception, address, module and
// offset, the stack), the version, the script code last run and the address
// space in use.
//
// Written under the fault: nothing comes from the heap, which may be what is
// broken; the text is put together in fixed buffers and written with
// WriteFile line by line, so a report cut short still says what it had. The
// stack is walked by dbghelp on a thread made at start for it alone, so a
// walk that faults or hangs costs only its own part of the report.
#pragma once
#include <windows.h>

constexpr wchar_t CRASH_REPORT_NAME[] = L"welo-crash.txt";

// At start, before anything can fault: the walker thread, which makes dbghelp ready.
void prepareCrashReports();
// The fault the fatal-error handler is about to handle, from the exception
// filter or the C runtime's signal handler; the first one counts. Null (the
// emergency exit, an exception no code caught) notes nothing.
void noteFault(const EXCEPTION_POINTERS* fault);
// The report of the noted fault (or, with none, of the calling thread as it
// is) into the folder of the backup at backupPath, or into the current
// folder when there is no backup; its full path, in a buffer of its own, or
// null when it could not be written.
const wchar_t* writeCrashReport(const wchar_t* backupPath);
// The same for a given fault (null: none) at a given path.
bool writeCrashReportTo(const wchar_t* path, const EXCEPTION_POINTERS* fault);
