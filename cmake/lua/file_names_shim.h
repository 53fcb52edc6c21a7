// Forced into every Lua source by the build (dependencies.cmake), so the
// unpacked sources stay as they come: Lua's file and system calls take
// script text and reach the wide API (src/script/lua_file_names.h).
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include "script/lua_file_names.h"

#define fopen scriptFileOpen
#define freopen scriptFileReopen
// These three are used where the calling script's state is L: interrupting
// the script ends the command and raises the interruption in L.
#define _popen(command, mode) scriptPipeOpen(L, command, mode)
#define _pclose(stream) scriptPipeClose(L, stream)
#define system(command) scriptSystemCommand(L, command)
#define remove scriptFileRemove
#define rename scriptFileRename
#define tmpnam scriptTemporaryName
#define tmpfile scriptTemporaryFile
// luaconf.h sizes os.tmpname's buffer by L_tmpnam, made for names in the root.
#undef L_tmpnam
#define L_tmpnam SCRIPT_TEMPORARY_NAME_BYTES
#define getenv scriptEnvironmentValue
#define GetModuleFileNameA scriptModuleFileName
#define LoadLibraryA scriptLoadLibrary
#define FormatMessageA scriptFormatMessage
