// The main window's private message: WM_USER with one of these selectors in
// wParam. Sent from every layer, so it lives below them all.
#pragma once
#include <windows.h>

enum PrivateMessage : WPARAM {
  UM_CALL = 1,
  UM_GOTO_LINE = 1105,
  UM_REPLACE_ALL = 1107,
  UM_OPEN_REQUEST = 1179,  // open the oldest of openRequests; lParam is not used
  UM_EDIT_KEY = 10001,
};
