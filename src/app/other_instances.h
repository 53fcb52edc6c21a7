// Running instances of the editor finding and starting one another, and the
// requests they send.
#pragma once
#include <string>

// Asks every editor window, this one included, whether it has exactly this
// path open. When one has, it gets activated and this process ends with exit
// code 0, without writing its settings.
void leaveToInstanceThatHas(const wchar_t* path);
// Asks the other editor windows whether one has exactly this path open; when
// one has, it comes to the front and the result is true.
bool handToOtherInstanceThatHas(const wchar_t* path);
// Starts another process of this program on the file, named in full; a
// failure to start is not reported.
void startNewInstance(const wchar_t* path);
// Asks for a file with the Open dialog and starts another process on it.
void showNewInstanceDialog();

// Another instance's request to open a file: opened at once, or, with
// unsaved changes, after the request has been answered and the user asked.
void acceptOpenRequest(const std::wstring& path);
// The deferred half of acceptOpenRequest, run by its private message: the
// oldest waiting request, if any.
void openRequestedDocument();
