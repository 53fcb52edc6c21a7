// Running instances of the editor finding and starting one another.
#pragma once

// Asks every editor window, this one included, whether it has exactly this
// path open. When one has, it gets activated and this process ends with exit
// code 0, without writing its settings.
void leaveToInstanceThatHas(const wchar_t* path);
// Asks the other editor windows whether one has exactly this path open; when
// one has, it comes to the front and the result is true.
bool handToOtherInstanceThatHas(const wchar_t* path);
// Starts another process of this program on the file; a failure is not reported.
void startNewInstance(const wchar_t* path);
