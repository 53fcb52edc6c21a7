// The system's Open and Save as dialogs over one file name.
#pragma once
#include <optional>
#include <string>

// Asks for a file name, starting from initialName when given; title nullptr
// gives the system's own. No value when the user cancels.
std::optional<std::wstring> chooseFileName(const wchar_t* initialName, const wchar_t* title,
                                           bool forOpening);
