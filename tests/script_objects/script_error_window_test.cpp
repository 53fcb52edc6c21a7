#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "objects_fixture.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"

namespace {

using ScriptErrorWindow = ObjectsTest;

TEST_F(ScriptErrorWindow, TheMissingStartupScriptOpenedOneAtStart) {
  EXPECT_EQ(startupScriptWindowTitles(), std::vector<std::wstring>{L"Script error"});
}

TEST_F(ScriptErrorWindow, AHandlerErrorShowsMessageAndTracebackLineByLine) {
  // A failing onClose handler is reported, and its window closes anyway.
  ASSERT_EQ(runLua("local function inner() error('deep trouble') end\n"
                      "h = output('label', 'text', 'failing')\n"
                      "h.onClose = function() inner() end\n"
                      "h:close()"),
            std::nullopt);
  pumpMessages();
  ASSERT_EQ(scriptWindows().size(), 1u);
  HWND window = scriptWindows()[0];
  EXPECT_EQ(windowText(window), L"Script error");
  EXPECT_EQ(windowText(GetDlgItem(window, IDC_SCRIPT_LABEL)), L"The following script error has occurred: ");
  const std::wstring text = windowText(fieldOf(window));
  EXPECT_EQ(text.rfind(L"snippet:1: deep trouble\r\nstack traceback:\r\n", 0), 0u) << text;
  for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', at + 1))
    EXPECT_EQ(text[at - 1], L'\r') << "every line break is CR LF";
  EXPECT_GT(SendMessageW(fieldOf(window), EM_GETLINECOUNT, 0, 0), 3);
}

// A message longer than the window is wide wraps onto rows of its own, and a
// scroll bar reaches every row of a long traceback.
TEST_F(ScriptErrorWindow, LongMessagesWrapAndScroll) {
  ASSERT_EQ(runLua("h = output('l', 't', 'x'); h.onClose = function() error(string.rep('word ', 200)) end; "
                   "h:close()"),
            std::nullopt);
  pumpMessages();
  ASSERT_EQ(scriptWindows().size(), 1u);
  HWND text = fieldOf(scriptWindows()[0]);
  const std::wstring shown = windowText(text);
  int lines = 1;
  for (wchar_t c : shown) lines += c == L'\n';
  EXPECT_GT(SendMessageW(text, EM_GETLINECOUNT, 0, 0), lines) << "rows beyond the text's lines";
  SCROLLINFO scroll = {};
  scroll.cbSize = sizeof scroll;
  scroll.fMask = SIF_RANGE | SIF_PAGE;
  ASSERT_TRUE(GetScrollInfo(text, SB_VERT, &scroll));
  EXPECT_GT(scroll.nMax - scroll.nMin + 1, static_cast<int>(scroll.nPage)) << "more rows than show at once";
}

TEST_F(ScriptErrorWindow, EachErrorOpensAWindowOfItsOwnFromAnyThread) {
  ASSERT_EQ(runLua("executeInBackground(function() error('first') end)\n"
                      "executeInBackground(function() error('second') end)"),
            std::nullopt);
  ASSERT_TRUE(waitUntil([] { return scriptWindows().size() == 2; }));
  for (HWND window : scriptWindows()) {
    EXPECT_EQ(windowText(window), L"Script error");
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
  }
  // The two runs take the lock in either order.
  const std::wstring both = windowText(fieldOf(scriptWindows()[0])) + windowText(fieldOf(scriptWindows()[1]));
  EXPECT_NE(both.find(L"snippet:1: first"), std::wstring::npos);
  EXPECT_NE(both.find(L"snippet:2: second"), std::wstring::npos);
}

// A handler failing on every key must not open a window per key: past ten,
// the errors go to the end of the newest window, which keeps its last 64 K.
TEST_F(ScriptErrorWindow, PastTenWindowsErrorsGoToTheEndOfTheNewest) {
  ASSERT_EQ(runLua("for i = 1, 12 do executeInBackground(function() error('failure #' .. i .. '.') end) end"),
            std::nullopt);
  const auto allText = [] {
    std::wstring text;
    for (HWND window : scriptWindows()) text += windowText(fieldOf(window));
    return text;
  };
  ASSERT_TRUE(waitUntil([&] { return allText().find(L"failure #12.") != std::wstring::npos; }));
  pumpMessages();
  ASSERT_EQ(scriptWindows().size(), 10u);
  for (int i = 1; i <= 12; ++i)
    EXPECT_NE(allText().find(L"failure #" + std::to_wstring(i) + L"."), std::wstring::npos) << i;

  // Three errors of 27,500 characters: more than the newest keeps, though the
  // first one's end stays in it, whichever order the runs end in. The test
  // waits for all three, or a late one would open a window after it.
  ASSERT_EQ(runLua("for i = 1, 3 do executeInBackground(function() error(string.rep('long line\\n', 2500) .. 'end #' .. i) end) end"),
            std::nullopt);
  ASSERT_TRUE(waitUntil([&] {
    const std::wstring text = allText();
    return text.find(L"end #1") != std::wstring::npos && text.find(L"end #2") != std::wstring::npos &&
           text.find(L"end #3") != std::wstring::npos;
  }));
  EXPECT_EQ(scriptWindows().size(), 10u);
  size_t longest = 0;
  for (HWND window : scriptWindows()) longest = std::max(longest, windowText(fieldOf(window)).size());
  EXPECT_LE(longest, 65536u);
  EXPECT_GT(longest, 60000u) << "the newest keeps the end of what it was given";
}

}  // namespace
