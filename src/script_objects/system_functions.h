// The global functions for pauses, sounds and the clipboard.
#pragma once
#include "lua.h"

int luaSleep(lua_State* L);
int luaBeep(lua_State* L);
int luaPlaySound(lua_State* L);
int luaSetClipboardText(lua_State* L);
int luaGetClipboardText(lua_State* L);

// What beep(a, b) sounds: a tone of a hertz for b > 0 milliseconds, else the
// message beep that a names (1 or less, 2, 3, 4) or nothing (5 or more).
struct BeepSound {
  enum Kind { TONE, MESSAGE_BEEP, SILENT };
  Kind kind;
  unsigned messageBeepType;  // for MESSAGE_BEEP
};
BeepSound beepSound(int a, int b);
// sleep's milliseconds: the number truncated toward zero, at most 0x7FFFFFFF;
// 0 when that is not above zero (which sleep refuses).
unsigned sleepMilliseconds(double value);
