// The program's command line: leading "/" switches, then one file name.
#pragma once
#include <optional>
#include <string>

// What follows the program's own name on the whole command line, as the
// start-up code of a Windows program cuts it: the name ends at the first
// blank outside double quotes, and the blanks after it go with it.
const wchar_t* commandLineArguments(const wchar_t* commandLine);
// The file name the arguments name; empty when none.
std::wstring commandLineFileName(const wchar_t* commandLine);
// The value of a leading switch "/name:value" among the arguments (the name
// in any letter case), or none.
std::optional<std::wstring> commandLineSwitch(const wchar_t* commandLine, const wchar_t* name);
// The switch that has a new instance restore a recovery copy, by its file name.
constexpr wchar_t RESTORE_SWITCH[] = L"restore";
