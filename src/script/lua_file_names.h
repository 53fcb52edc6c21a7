// The system calls that Lua's own libraries make with file names and other
// system text (io.open, io.lines, io.input, io.output, io.popen, dofile,
// loadfile, require, os.remove, os.rename, os.tmpname, io.tmpfile,
// os.getenv, os.execute), taking and giving script text (script_text.h) and reaching
// the wide API, so a name works whatever its characters. The Lua build is
// pointed at them by cmake/lua/file_names_shim.h; each behaves as the call it stands for.
#pragma once
#include <stdarg.h>
#include <stdio.h>
#include <windows.h>

// Declared, not included: this header comes before Lua's own in Lua's sources.
struct lua_State;

FILE* scriptFileOpen(const char* path, const char* mode);
FILE* scriptFileReopen(const char* path, const char* mode, FILE* stream);
// The command runs as a child process that interrupting the script in L ends
// (script_commands.h); the interruption is then raised in L.
FILE* scriptPipeOpen(lua_State* L, const char* command, const char* mode);
int scriptPipeClose(lua_State* L, FILE* stream);
int scriptFileRemove(const char* path);
int scriptFileRename(const char* from, const char* to);
// os.tmpname and io.tmpfile, in the temporary folder (msvcrt's own name files
// in the root of the drive, where an ordinary user cannot write). The name's
// file is made at once, empty, so no other program can take it; the buffer
// holds SCRIPT_TEMPORARY_NAME_BYTES.
constexpr int SCRIPT_TEMPORARY_NAME_BYTES = 4 * (MAX_PATH + 16);
char* scriptTemporaryName(char* buffer);
// Read and write, binary, removed as it is closed (or the process ends).
FILE* scriptTemporaryFile();
// Valid until the next call; Lua copies it at once.
char* scriptEnvironmentValue(const char* name);
int scriptSystemCommand(lua_State* L, const char* command);
DWORD scriptModuleFileName(HMODULE module, char* buffer, DWORD size);
HMODULE scriptLoadLibrary(const char* path);
// Messages from the system (FORMAT_MESSAGE_FROM_SYSTEM) into a buffer of the caller's.
DWORD scriptFormatMessage(DWORD flags, const void* source, DWORD id, DWORD language, char* buffer,
                          DWORD size, va_list* arguments);
