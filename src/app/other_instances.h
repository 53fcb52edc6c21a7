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

// Whether a name is one another instance may ask to open: a full path (a
// drive or a network share) without the characters no file name holds.
bool isRequestablePath(const std::wstring& path);
// Another instance's request to open a file: opened at once, or, with
// unsaved changes or a question already waiting, after the request has been
// answered and the user asked, one question at a time. False when the
// request is refused: a name that is no path, or too many waiting.
bool acceptOpenRequest(const std::wstring& path);
// The deferred half of acceptOpenRequest, run by its private message: the
// oldest waiting request, if any.
void openRequestedDocument();
