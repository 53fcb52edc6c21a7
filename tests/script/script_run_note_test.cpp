// The note of the script code last run, which the crash report quotes.
#include "script/script_run_note.h"

#include <gtest/gtest.h>

#include <string>

#include "lauxlib.h"
#include "script/script_error_report.h"

namespace {

struct NoteCase {
  const char* what;
  const char* chunk;  // as Lua names it
  std::string noted;
};

// A file the host loaded is named by its real path in UTF-8, whatever its
// chunk name could spell; other code by Lua's own name for it.
TEST(ScriptRunNote, NamesTheCodeByItsRealPathAndLine) {
  nameScriptFile("C:\\?\\noted.lua", L"C:\\\u0416\\\u4E16\\noted.lua");
  const NoteCase cases[] = {
      {"a file the host loaded", "@C:\\?\\noted.lua",
       "event onEnter: function at C:\\\xD0\x96\\\xE4\xB8\x96\\noted.lua:3"},
      {"a file it did not load", "@C:\\other.lua", "event onEnter: function at C:\\other.lua:3"},
      {"a string", "=[string]", "event onEnter: function at [string]:3"},
  };
  for (const NoteCase& c : cases) {
    lua_State* L = luaL_newstate();
    const char code[] = "\n\nlocal function handler() end return handler";
    ASSERT_EQ(luaL_loadbuffer(L, code, sizeof code - 1, c.chunk), 0) << c.what;
    lua_call(L, 0, 1);
    {
      const ScriptRunNote note("event onEnter", L, -1);
      EXPECT_EQ(lastScriptRun(), c.noted) << c.what;
    }
    EXPECT_EQ(lastScriptRun(), c.noted + " (ended)") << c.what;
    lua_close(L);
  }
}

}  // namespace
