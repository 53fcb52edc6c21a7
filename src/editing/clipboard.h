// Text on the system clipboard, for scripts (the editor's own Copy, Cut and
// Paste go through the EDIT control).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Puts count units of text on the clipboard as Unicode text; the whole text
// when count < 1, nothing when text is null. False when the clipboard
// could not be had or did not take the text.
bool copyTextToClipboard(const wchar_t* text, int count);
// Hands the clipboard's Unicode text to use where it lies, without a copy
// (it may be as large as a document); false when it holds no text or is held
// by another program.
bool useClipboardText(const std::function<void(std::wstring_view)>& use);
// A copy of the clipboard's Unicode text; none when it holds no text or is
// held by another program. outLength, when given, receives the length.
std::optional<std::wstring> readClipboardText(int* outLength = nullptr);
