// Directory listings and path tests for scripts: io.opendir, io.files,
// isfile and isdir, and the "DIR*" objects they hand out.
#pragma once
#include "lua.h"

void registerDirectoryFunctions(lua_State* L);
