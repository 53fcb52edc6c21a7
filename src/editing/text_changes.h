// Where the document's text changed since the changes were last taken, so
// that a copy of it can follow by the changed span alone, and a number that
// names each state of the text.
//
// Every message that edits the document's control passes editControlProc,
// which runs it through followTextChange. An edit of the stock control
// changes nothing before the earliest of the selection's ends before and
// after it, and leaves the caret (or the selection it puts back, for the
// control's own undo) at the end of what it changed, so the units after the
// selection's end afterwards are the last units of the text before. A
// message whose effect is not known so (WM_SETTEXT, the input method's
// composition) counts as a change of the whole text.
#pragma once
#include <windows.h>

#include <cstdint>

struct TextChanges {
  bool any = false;    // the text may have changed
  bool whole = false;  // the text changed in ways not followed: take it whole
  int start = 0;       // the units before start are as they were
  int removed = 0;     // units of the text as it was, from start, that are gone
  int inserted = 0;    // units of the text now, from start, in their place
};

// Passes a message of the document's control to its own procedure,
// noting what it changes.
LRESULT followTextChange(HWND control, WNDPROC previous, UINT message, WPARAM wParam, LPARAM lParam);
// What changed since the last call, for a text that is now lengthNow units
// long; the next call reports from here.
TextChanges takeTextChanges(int lengthNow);

// A new number after every change of the document's text; a text put back
// as it was at an earlier number (undo) gets that number again.
std::uint64_t textVersion();
void restoreTextVersion(std::uint64_t version);
// The text as it is now is the one in its file (opened, saved or new).
void markTextSaved();
// The text is again as it was when last marked saved. False once it has
// changed and no undo has brought that state back.
bool textIsAsSaved();
