// The program's own file and the files kept beside it.
#pragma once
#include <string>

// The full path of the running executable, whatever its length and characters.
std::wstring programFile();
// The executable's folder, with its final backslash.
std::wstring programFolder();
// The full path of a file named name in the executable's folder.
std::wstring pathBesideProgram(const wchar_t* name);
