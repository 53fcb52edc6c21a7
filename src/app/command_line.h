// The program's command line: leading "/" switches, then one file name.
#pragma once
#include <string>

// The file name the command line names, in the ANSI code page; empty when none.
std::string commandLineFileName(const char* commandLine);
