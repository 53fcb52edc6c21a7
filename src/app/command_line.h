// The program's command line: leading "/" switches, then one file name.
#pragma once
#include <string>

// What follows the program's own name on the whole command line, as the
// start-up code of a Windows program cuts it: the name ends at the first
// blank outside double quotes, and the blanks after it go with it.
const wchar_t* commandLineArguments(const wchar_t* commandLine);
// The file name the arguments name; empty when none.
std::wstring commandLineFileName(const wchar_t* commandLine);
