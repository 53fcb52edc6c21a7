/*
 * Drives the Lua choice() window end to end: each test runs script code, works the real list box
 * with window messages and reads the result back through Lua globals or the controls. With true as
 * its fourth argument, choice() returns a handle at once, which the tests keep in the global c;
 * otherwise the script blocks until the dialog is answered, so a DialogAnswerer must be set up
 * before runLua. List box messages count items from 0 and scripts from 1, so the expected numbers
 * differ by one between the two views. Globals such as heard outlive a case and are cleared by
 * hand where the next case relies on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor_state.h"
#include "editing/edit_control.h"
#include "objects_fixture.h"
#include "resources/resource_ids.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

using ChoiceWindow = ObjectsTest;

// Opens a modeless choice window with the items, as the global c.
HWND openChoice(const std::string& items) {
  // runLua gives back an error or nothing, so a value here means the script failed. The items are
  // pasted into the table constructor as they are, so callers quote strings themselves and can
  // pass any Lua value.
  if (runLua("c = choice('Pick one', {" + items + "}, 'Choices', true)")) return nullptr;
  return scriptWindows().empty() ? nullptr : scriptWindows().back();
}

// Gives the control the focus first, since callers judge the outcome by where the focus is
// afterwards, and pumps messages so that whatever the key set off is done before they look.
void pressEnter(HWND control) {
  SetFocus(control);
  feedMessage(control, WM_KEYDOWN, VK_RETURN);
  feedMessage(control, WM_KEYUP, VK_RETURN);
  pumpMessages();
}

TEST_F(ChoiceWindow, ModelessShowsTheListWithACloseButtonOnly) {
  HWND window = openChoice("'a', 'b', 'c'");
  ASSERT_TRUE(window);
  EXPECT_EQ(luaValue("type(c)"), "choicehandle");
  EXPECT_EQ(windowText(window), L"Choices");
  EXPECT_EQ(windowText(GetDlgItem(window, IDC_SCRIPT_LABEL)), L"Pick one");
  EXPECT_EQ(listItems(fieldOf(window)), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  EXPECT_EQ(SendMessageW(fieldOf(window), LB_GETCURSEL, 0, 0), 0) << "the first item selected at first";
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, IDOK)));
  EXPECT_EQ(windowText(GetDlgItem(window, IDCANCEL)), L"&Close");
  EXPECT_EQ(luaValue("c.hwnd ~= nil and #c"), "3");
}

TEST_F(ChoiceWindow, ModalShowsOkAndCancel) {
  bool okShown = false;
  std::wstring cancelText;
  DialogAnswerer answer([&](HWND dialog) {
    okShown = IsWindowVisible(GetDlgItem(dialog, IDOK));
    cancelText = windowText(GetDlgItem(dialog, IDCANCEL));
    // Posted, so the callback returns without waiting for the dialog to handle the command.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  // select('#') counts the returned values, which tells a cancelled choice that returns nothing
  // from one that returns nil.
  ASSERT_EQ(runLua("n = select('#', choice('Pick', {'a', 'b'}))"), std::nullopt);
  ASSERT_TRUE(answer.finish());
  EXPECT_TRUE(okShown);
  EXPECT_EQ(cancelText, L"Ca&ncel");
  EXPECT_EQ(answer.title(), L"Input request");
  EXPECT_EQ(luaValue("n"), "0");
}

TEST_F(ChoiceWindow, EnterChoosesOnlyASelectedItem) {
  HWND window = openChoice("'a', 'b', 'c'");
  ASSERT_TRUE(window);
  HWND list = fieldOf(window);
  // Index 0 clears the selection, so Enter has no item to choose; the second half selects item 1,
  // counted from 0, and Enter then acts.
  ASSERT_EQ(runLua("c.selectedIndex = 0"), std::nullopt);
  pressEnter(list);
  EXPECT_EQ(GetFocus(), list) << "nothing selected: nothing happens";
  EXPECT_TRUE(IsWindowVisible(window));

  SendMessageW(list, LB_SETCURSEL, 1, 0);
  pressEnter(list);
  EXPECT_EQ(GetFocus(), editControl) << "no onAction handler: the focus goes to the editor";
  EXPECT_TRUE(IsWindowVisible(window));
}

// The list opens on its first item: Enter takes it at once, and the first
// Down moves on to the second. An empty list has nothing to select.
TEST_F(ChoiceWindow, OpensOnTheFirstItem) {
  const struct {
    const char* items;
    std::vector<WPARAM> keys;
    const char* heard;
  } cases[] = {
      {"'a', 'b', 'c'", {}, "a1"},
      {"'a', 'b', 'c'", {VK_DOWN}, "b2"},
      {"'a', 'b', 'c'", {VK_DOWN, VK_UP}, "a1"},
      {"", {}, "nil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    HWND window = openChoice(c.items);
    ASSERT_TRUE(window);
    ASSERT_EQ(runLua("c.onAction = function(text, number) heard = text .. number end"), std::nullopt);
    HWND list = fieldOf(window);
    SetFocus(list);
    for (WPARAM key : c.keys) pressKey(list, key);
    pumpMessages();
    pressEnter(list);
    EXPECT_EQ(luaValue("heard"), c.heard) << c.items;
    closeScriptWindows();
    // Without this the last case, whose empty list must leave the handler uncalled, would read the
    // "a1" of the case before it.
    runLua("heard = nil");
  }
}

// Only true itself sends the focus to the editor: 1, though true in a Lua condition, leaves it on
// the list, as do no result and an error. The handler sets heard before the body runs, so the
// failing case reports its item too.
TEST_F(ChoiceWindow, OnActionHearsTheItemAndDecidesTheFocus) {
  const struct {
    const char* body;
    bool toEditor;
  } cases[] = {
      {"return true", true}, {"", false}, {"return 1", false}, {"error('no action')", false},
  };
  for (const auto& c : cases) {
    HWND window = openChoice("'a', 'b', 'c'");
    ASSERT_TRUE(window);
    ASSERT_EQ(runLua(std::string("c.onAction = function(text, number) heard = text .. number; ") +
                        c.body + " end"),
              std::nullopt);
    HWND list = fieldOf(window);
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    pressEnter(list);
    EXPECT_EQ(luaValue("heard"), "c3") << c.body;
    EXPECT_EQ(GetFocus(), c.toEditor ? editControl : list) << c.body;
    closeScriptWindows();
    runLua("heard = nil");
  }
}

TEST_F(ChoiceWindow, OnCloseHearsAChoiceHandle) {
  HWND window = openChoice("'a'");
  ASSERT_TRUE(window);
  ASSERT_EQ(runLua("c.onClose = function(self) closedWith = self; return false end"), std::nullopt);
  // The handler's false keeps the window open after this click. It is removed before c:close()
  // below, so its answer plays no part there.
  SendMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
  pumpMessages();
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(luaValue("type(closedWith)"), "choicehandle");
  // Gives "a" only if both handles name the same window; a mismatch would give "false".
  EXPECT_EQ(luaValue("closedWith.hwnd == c.hwnd and closedWith[1]"), "a");
  ASSERT_EQ(runLua("c.onClose = nil; c:close(); closedWith = nil"), std::nullopt);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(luaValue("c.closed"), "true");
}

// Numbers below 1 count from the end: with three items, 0 and -1 both read the third and -3 the
// first, while 4 and -4 lie outside and read nil.
TEST_F(ChoiceWindow, ReadsItemsByNumber) {
  ASSERT_TRUE(openChoice("'a', 'b', 'c'"));
  const struct {
    const char* key;
    const char* item;
  } cases[] = {
      {"1", "a"}, {"3", "c"}, {"0", "c"}, {"-1", "c"}, {"-3", "a"}, {"4", "nil"}, {"-4", "nil"},
  };
  for (const auto& c : cases) EXPECT_EQ(luaValue(std::string("c[") + c.key + "]"), c.item) << c.key;
  EXPECT_EQ(luaValue("c.selectedIndex"), "1");
  EXPECT_EQ(luaValue("c.selectedItem"), "a");
  // Reading a method twice must give the same function, and the next check wants focus and close
  // to be the very ones the editor object has.
  EXPECT_EQ(luaValue("c.add == c.add and type(c.remove)"), "function");
  EXPECT_EQ(luaValue("c.focus == window.edit.focus and c.close == window.edit.close"), "true");
}

// Removing without a position, or at 0, takes the last item, and a position outside the list
// removes nothing. Adding puts the item before the one named, so -1 lands ahead of c; positions
// outside the list go to the nearer end, 9 last and -9 first. The final case also needs add to
// return the handle.
TEST_F(ChoiceWindow, AddsAndRemovesByPosition) {
  const struct {
    const char* code;
    std::vector<std::wstring> items;
  } cases[] = {
      {"c:remove()", {L"a", L"b"}},
      {"c:remove(0)", {L"a", L"b"}},
      {"c:remove(1)", {L"b", L"c"}},
      {"c:remove(-3)", {L"b", L"c"}},
      {"c:remove(7)", {L"a", L"b", L"c"}},
      {"c:add('x')", {L"a", L"b", L"c", L"x"}},
      {"c:add('x', -1)", {L"a", L"b", L"x", L"c"}},
      {"c:add('x', 1)", {L"x", L"a", L"b", L"c"}},
      {"c:add('x', 3)", {L"a", L"b", L"x", L"c"}},
      {"c:add('x', 9)", {L"a", L"b", L"c", L"x"}},
      {"c:add(5):add('y', -9)", {L"y", L"a", L"b", L"c", L"5"}},
  };
  for (const auto& c : cases) {
    HWND window = openChoice("'a', 'b', 'c'");
    ASSERT_TRUE(window);
    ASSERT_EQ(runLua(c.code), std::nullopt) << c.code;
    EXPECT_EQ(listItems(fieldOf(window)), c.items) << c.code;
    closeScriptWindows();
  }
}

// The cases share one window and run in order, each starting from the selection the last one left:
// 9 keeps the 2 that 3.9, cut to item 3, had set, and 'zzz' keeps the 3 from 'ch'. Text matches
// the start of an item whatever its case, so 'B' finds Banana and 'BER' berry.
TEST_F(ChoiceWindow, WritesTheSelection) {
  HWND window = openChoice("'apple', 'Banana', 'berry', 'cherry'");
  ASSERT_TRUE(window);
  HWND list = fieldOf(window);
  const struct {
    const char* code;
    LRESULT selected;
  } cases[] = {
      {"c.selectedIndex = 2", 1},
      {"c.selectedIndex = 0", LB_ERR},
      {"c.selectedIndex = -1", 3},
      {"c.selectedIndex = 3.9", 2},
      {"c.selectedIndex = 9", 2},  // names no item: the selection stays
      {"c.selectedIndex = 'x'", LB_ERR},
      {"c.selectedItem = 'B'", 1},
      {"c.selectedItem = 'ch'", 3},
      {"c.selectedItem = 'zzz'", 3},
      {"c.selectedItem = 'BER'", 2},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(runLua(c.code), std::nullopt) << c.code;
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), c.selected) << c.code;
  }
  EXPECT_EQ(luaValue("c.selectedIndex"), "3");
  EXPECT_EQ(luaValue("c.selectedItem"), "berry");
  ASSERT_EQ(runLua("c.selectedIndex = 0"), std::nullopt);
  EXPECT_EQ(luaValue("c.selectedIndex"), "0");
}

TEST_F(ChoiceWindow, RefusesWhatItCannotTake) {
  ASSERT_TRUE(openChoice("'a'"));
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"c.closed = true", "bad argument #2 to '?' (undefined property)"},
      {"c[1] = 'x'", "undefined property"},
      {"c:add({})", "bad argument #1 to 'add' (string expected, got table)"},
      {"c.selectedItem = {}", "string expected, got table"},
      {"c.onAction = 'not a function'", "function expected, got string"},
      {"c.onClose = true", "function expected, got boolean"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> error = runLua(c.code);
    ASSERT_TRUE(error) << c.code;
    EXPECT_NE(error->find(c.error), std::string::npos) << c.code << ": " << *error;
  }
  // The refused writes left nothing behind: still one item, and neither handler set.
  EXPECT_EQ(luaValue("#c .. tostring(c.onAction) .. tostring(c.onClose)"), "1nilnil");
}

// The first nil ends the list, so the last string is not shown. Values without text, here true and
// the table, become empty lines rather than being skipped, which keeps 'f' at number 6; an empty
// line reads back as nil.
TEST_F(ChoiceWindow, EmptyAndTextlessItemsKeepTheirPlaces) {
  HWND window = openChoice("'a', '', true, 5, {}, 'f', nil, 'after the end'");
  ASSERT_TRUE(window);
  EXPECT_EQ(listItems(fieldOf(window)), (std::vector<std::wstring>{L"a", L"", L"", L"5", L"", L"f"}));
  EXPECT_EQ(luaValue("c[2]"), "nil");
  EXPECT_EQ(luaValue("c[6]"), "f");
}

// The fourth item is empty, so its text comes back as nil and only the number 4 tells it from a
// cancelled choice, which returns no values.
TEST_F(ChoiceWindow, ModalChoiceGivesTextAndNumberOrNothing) {
  const struct {
    int item;  // -1: Escape
    const char* result;
  } cases[] = {{2, "c 3"}, {0, "a 1"}, {-1, "0"}, {3, "nil 4"}};
  for (const auto& c : cases) {
    DialogAnswerer answer([&](HWND dialog) {
      if (c.item >= 0) {
        // Sent, so the selection is in place before the posted OK is handled.
        SendMessageW(GetDlgItem(dialog, IDC_SCRIPT_FIELD), LB_SETCURSEL, c.item, 0);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      } else {
        // Through the dialog's own loop, as a key press would come.
        PostMessageW(GetDlgItem(dialog, IDC_SCRIPT_FIELD), WM_KEYDOWN, VK_ESCAPE, 0);
      }
    });
    ASSERT_EQ(runLua("r = {choice('Pick', {'a', 'b', 'c', ''}, 'T')}\n"
                        "result = #r == 0 and '0' or tostring(r[1]) .. ' ' .. r[2]"),
              std::nullopt);
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(luaValue("result"), c.result) << c.item;
  }
}

TEST_F(ChoiceWindow, ModalOkWithNothingSelectedKeepsWaiting) {
  DialogAnswerer answer([](HWND dialog) {
    SendMessageW(GetDlgItem(dialog, IDC_SCRIPT_FIELD), LB_SETCURSEL, -1, 0);
    // Sent rather than posted: the dialog has dealt with this OK by the time its visibility is
    // checked. Only if it is still open does a second OK, now with an item selected, end it.
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    const bool stillOpen = IsWindowVisible(dialog);
    SendMessageW(GetDlgItem(dialog, IDC_SCRIPT_FIELD), LB_SETCURSEL, 0, 0);
    if (stillOpen) PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(runLua("result = choice('Pick', {'only'})"), std::nullopt);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(luaValue("result"), "only");
}

}  // namespace
