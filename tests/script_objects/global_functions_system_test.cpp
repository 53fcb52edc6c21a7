/*
 * Checks the script functions for sound, sleeping and the clipboard. The rules that turn numbers
 * into a sound or a waiting time are tested directly as plain functions, without a script; the
 * rest runs Lua code and looks at the error text, the elapsed time or the real clipboard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/editor_state.h"
#include "editing/clipboard.h"
#include "script/script_fixture.h"
#include "script_objects/system_functions.h"

namespace {

using GlobalSystem = ScriptTest;

// Success becomes the text "no error", so a search for an expected message fails and does not read
// an empty optional.
std::string errorOf(const std::string& code) { return runLua(code).value_or("no error"); }

// A duration above 0 gives a tone whatever the first number is, as {7, 1} shows. Otherwise the
// first number chooses: 1 and below give the plain beep, 2 to 4 the icon sounds, and the tested
// values above 4 silence.
TEST(BeepSound, FollowsDurationThenKind) {
  const struct {
    int a, b;
    BeepSound::Kind kind;
    unsigned type;
  } cases[] = {
      {440, 200, BeepSound::TONE, 0},           {0, 0, BeepSound::MESSAGE_BEEP, MB_OK},
      {-3, -1, BeepSound::MESSAGE_BEEP, MB_OK}, {1, 0, BeepSound::MESSAGE_BEEP, MB_OK},
      {2, 0, BeepSound::MESSAGE_BEEP, MB_ICONINFORMATION},
      {3, 0, BeepSound::MESSAGE_BEEP, MB_ICONWARNING},
      {4, -5, BeepSound::MESSAGE_BEEP, MB_ICONERROR},
      {5, 0, BeepSound::SILENT, 0},             {7, 0, BeepSound::SILENT, 0},
      {7, 1, BeepSound::TONE, 0},
  };
  for (const auto& c : cases) {
    const BeepSound sound = beepSound(c.a, c.b);
    EXPECT_EQ(sound.kind, c.kind) << c.a << ", " << c.b;
    if (c.kind == BeepSound::MESSAGE_BEEP) {
      EXPECT_EQ(sound.messageBeepType, c.type) << c.a;
    }
  }
}

// Negative values and NaN end at 0, and 1e12 is held at 2147483647, the largest signed 32-bit
// number.
TEST(SleepMilliseconds, TruncatesTowardZero) {
  const struct {
    double value;
    unsigned milliseconds;
  } cases[] = {
      {1.9, 1}, {0.5, 0}, {0, 0}, {-3, 0}, {-0.5, 0}, {250, 250}, {1e12, 2147483647u}, {NAN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(sleepMilliseconds(c.value), c.milliseconds) << c.value;
}

TEST_F(GlobalSystem, SleepRefusesTimesBelowOneMillisecond) {
  for (const char* code : {"sleep(0.5)", "sleep(0)", "sleep(-2)"})
    EXPECT_NE(errorOf(code).find("bad argument #1 to 'sleep' (sleep time must be>0)"), std::string::npos)
        << code;
  EXPECT_NE(errorOf("sleep('soon')").find("bad argument #1 to 'sleep' (number expected, got string)"),
            std::string::npos);
  EXPECT_EQ(runLua("sleep(1.9)"), std::nullopt);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(runLua("sleep('120')"), std::nullopt);
  // The bound is 20 ms below the requested 120 because GetTickCount64 advances in coarse steps of
  // about 10 to 16 ms.
  EXPECT_GE(GetTickCount64() - start, 100u);
}

TEST_F(GlobalSystem, BeepAndPlaySoundCheckTheirArguments) {
  EXPECT_EQ(runLua("beep() beep(7) beep(2) beep('3') beep(440, 20)"), std::nullopt);
  EXPECT_NE(errorOf("beep('high')").find("bad argument #1 to 'beep' (number expected, got string)"),
            std::string::npos);
  EXPECT_NE(errorOf("beep(1, {})").find("bad argument #2 to 'beep'"), std::string::npos);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(runLua("playSound('no such sound.wav')"), std::nullopt) << "a failure to play is silent";
  EXPECT_LT(GetTickCount64() - start, 2000u);
  EXPECT_NE(errorOf("playSound()").find("bad argument #1 to 'playSound' (string expected"),
            std::string::npos);
}

TEST_F(GlobalSystem, ClipboardTextGoesBothWays) {
  ASSERT_EQ(runLua("setClipboardText('from a script')"), std::nullopt);
  EXPECT_EQ(readClipboardText(), std::optional<std::wstring>(L"from a script"));
  EXPECT_EQ(luaValue("getClipboardText()"), "from a script");
  ASSERT_EQ(runLua("setClipboardText(42)"), std::nullopt);
  EXPECT_EQ(luaValue("getClipboardText()"), "42");
  EXPECT_NE(errorOf("setClipboardText()").find("bad argument #1 to 'setClipboardText' (string expected"),
            std::string::npos);
}

// The clipboard does hold a text, of length 0, as the C++ reader shows; the script function
// reports that as nil.
TEST_F(GlobalSystem, AnEmptyTextGoesOnTheClipboardAndReadsNil) {
  ASSERT_EQ(runLua("setClipboardText('something')"), std::nullopt);
  ASSERT_EQ(runLua("setClipboardText('')"), std::nullopt);
  EXPECT_EQ(readClipboardText(), std::optional<std::wstring>(L""));
  EXPECT_EQ(luaValue("getClipboardText()"), "nil");
}

TEST_F(GlobalSystem, AnImageIsNoClipboardText) {
  ASSERT_TRUE(OpenClipboard(editor.mainWindow));
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the bitmap, so the test must not delete it.
  SetClipboardData(CF_BITMAP, CreateBitmap(4, 4, 1, 32, nullptr));
  CloseClipboard();
  EXPECT_EQ(luaValue("getClipboardText()"), "nil");
}

TEST_F(GlobalSystem, EveryGlobalFunctionIsThere) {
  // The function returns the first missing name, so a failure says which global is absent.
  EXPECT_EQ(luaValue("(function()\n"
                     "  for _, name in ipairs{'alert', 'confirm', 'prompt', 'output', 'choice',\n"
                     "      'saveDialog', 'openDialog', 'sleep', 'executeInBackground', 'beep',\n"
                     "      'playSound', 'setClipboardText', 'getClipboardText', 'type'} do\n"
                     "    if type(_G[name]) ~= 'function' then return name end\n"
                     "  end\n"
                     "  return 'all'\n"
                     "end)()"),
            "all");
}

}  // namespace
