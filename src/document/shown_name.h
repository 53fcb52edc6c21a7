// How the document's path is named to the user.
#pragma once
#include <string>

// The name a path is shown by: the part after the last backslash (the whole
// path when that is its first character), "Untitled" without a path.
std::wstring shownName(const wchar_t* path);
