// Files the program keeps beside its executable (ANSI paths).
#pragma once
#include <string>

// The full path of a file named name in the executable's folder.
std::string pathBesideProgram(const char* name);
