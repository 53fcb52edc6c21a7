#include "script_objects/system_functions.h"

#include <windows.h>

#include <cmath>
#include <string>

#include "editing/clipboard.h"
#include "lauxlib.h"
#include "script/script_activity.h"
#include "script/script_lock.h"
#include "script/script_text.h"
#include "script/run_on_ui_thread.h"
#include "resources/messages.h"

BeepSound beepSound(int a, int b) {
  // A positive b decides before a is looked at: (2, 100) is a tone, (2, 0) a message beep.
  if (b > 0) return {BeepSound::TONE, 0};
  switch (a) {
    case 2: return {BeepSound::MESSAGE_BEEP, MB_ICONINFORMATION};
    case 3: return {BeepSound::MESSAGE_BEEP, MB_ICONWARNING};
    case 4: return {BeepSound::MESSAGE_BEEP, MB_ICONERROR};
  }
  if (a <= 1) return {BeepSound::MESSAGE_BEEP, MB_OK};
  return {BeepSound::SILENT, 0};
}

unsigned sleepMilliseconds(double value) {
  const double whole = std::trunc(value);
  if (!(whole > 0)) return 0;  // NaN included
  // The limit is applied before the cast, since converting a double too large for unsigned is
  // undefined.
  return whole >= 2147483647.0 ? 2147483647u : static_cast<unsigned>(whole);
}

int luaSleep(lua_State* L) {
  const unsigned milliseconds = sleepMilliseconds(luaL_checknumber(L, 1));
  if (milliseconds == 0) luaL_argerror(L, 1, SLEEP_TIME_NOT_POSITIVE);
  bool interrupted = false;
  {
    // The inner block ends the lending before raiseInterruption uses the Lua state again.
    ScriptLockLent lent;
    interrupted = waitUnlessInterrupted(milliseconds);
  }
  return interrupted ? raiseInterruption(L) : 0;
}

int luaBeep(lua_State* L) {
  const int a = static_cast<int>(luaL_optinteger(L, 1, 0));
  const int b = static_cast<int>(luaL_optinteger(L, 2, 0));
  const BeepSound sound = beepSound(a, b);
  if (sound.kind == BeepSound::TONE) {
    ScriptLockLent lent;  // the tone plays before Beep returns
    Beep(static_cast<DWORD>(a), static_cast<DWORD>(b));
  } else if (sound.kind == BeepSound::MESSAGE_BEEP)
    MessageBeep(sound.messageBeepType);
  return 0;
}

int luaPlaySound(lua_State* L) {
  if (const std::optional<std::wstring> file = checkPath(L, 1))
    PlaySoundW(file->c_str(), nullptr, SND_FILENAME | SND_ASYNC);
  return 0;
}

int luaSetClipboardText(lua_State* L) {
  const std::wstring text = checkWide(L, 1);
  // The lambda borrows text by reference, so text must outlive the call on the UI thread.
  runOnUiThread([&text] { copyTextToClipboard(text.c_str(), static_cast<int>(text.size())); });
  return 0;
}

int luaGetClipboardText(lua_State* L) {
  // When there is no clipboard text to read, empty text is pushed.
  pushScriptText(L, runOnUiThread([] { return readClipboardText().value_or(std::wstring()); }));
  return 1;
}
