/*
 * Works on the editor's real menu bar through the Lua objects under window.menubar and compares
 * the outcome with the Win32 menu, the shortcut table and the command slots. Snippets run in the
 * editor's one script host, so globals such as count and item live on from one inHost call to the
 * next. Each script item takes a slot, whose index added to CMD_SCRIPT_FIRST is its command id.
 * Teardown removes only added menus, so a test that alters a built-in item has to put it back
 * itself.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "resources/resource_ids.h"
#include "script_objects/accelerator_edits.h"
#include "script_objects/custom_command_table.h"
#include "script_objects/lua_snippets.h"
#include "support/editor_fixture.h"

namespace {

using snippets::inHost;

HMENU menuBar() { return GetMenu(editor.mainWindow); }
HMENU fileMenu() { return GetSubMenu(menuBar(), 0); }

// Positions count from 0 here but from 1 in Lua: position 4 of the bar is window.menubar[5], the
// first added menu. A position without an item gives an empty text.
std::wstring menuText(HMENU menu, UINT position) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return text;
}

// A lookup by command id also searches the submenus, so starting from the bar finds an item at any
// depth.
std::wstring commandText(UINT id) {
  wchar_t text[256] = {};
  GetMenuStringW(menuBar(), id, text, 256, MF_BYCOMMAND);
  return text;
}

// The walk ends at the null that commandSlot gives past the last slot. Slots that exist but are
// empty add nothing, so the count can be 0 while the table has already grown.
int usedSlots() {
  int used = 0;
  for (int i = 0; HandlerRef* slot = commandSlot(i); ++i) used += slot->isSet() ? 1 : 0;
  return used;
}

// Each test may add menus to the menu bar after the four built-in ones; they
// go again afterwards, with their script items' ids and shortcuts.
class MenuObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    ASSERT_EQ(GetMenuItemCount(menuBar()), 4);
    // The tests below write ids such as 20000 and 20001 as plain numbers, which holds only if no
    // slot is taken at the start.
    ASSERT_EQ(usedSlots(), 0);
    ASSERT_EQ(inHost("count = 0 return true"), "true");
  }
  void TearDown() override {
    // Index 5 is removed over and over because the menus behind it move up each time; the loop
    // stops at the four built-in ones. Removing a menu must also free the slots of its items,
    // which the next check confirms.
    inHost("while #window.menubar > 4 do window.menubar[5]:remove() end");
    EXPECT_EQ(usedSlots(), 0);
  }
};

TEST_F(MenuObjects, TheMenuBarIsIndexedByPosition) {
  // Index 0 and index -1 both name the last entry, and -2 the one before it. An index beyond
  // either end reads nil, as does an unknown key. The length operator gives false for a command
  // item, which has no menu of its own.
  snippets::expectShown(inHost, {
      {"return window.menubar[1].text", R"("&File")"},
      {"return window.menubar[1][1].text", R"("&New")"},
      {"return window.menubar[1][1].builtin", "true"},
      {"return window.menubar[1][1].accelerator", R"("Ctrl+N")"},
      {"return window.menubar[2][14].accelerator", R"("Shift+F3")"},
      {"return window.menubar[1][5].accelerator", "nil"},  // Reload has no shortcut
      {"return window.menubar[0].text, window.menubar[-1].text", R"("&Help", "&Help")"},
      {"return window.menubar[1][0].text, window.menubar[1][-1].text", R"("E&xit", "E&xit")"},
      {"return window.menubar[1][-2].text", R"("Recent &files")"},
      {"return window.menubar[1][1][1]", "nil"},
      {"return window.menubar[99], window.menubar[-99]", "nil, nil"},
      {"return window.menubar[3][1][3].text", R"("UTF-&8")"},
      {"return window.menubar.text, window.menubar.checked, window.menubar.builtin", "nil, nil, nil"},
      {"return window.menubar[1].accelerator, window.menubar[1].onAction", "nil, nil"},
      {"return #window.menubar, #window.menubar[1], #window.menubar[1][1]", "4, 10, false"},
      {"return type(window.menubar[1]), type(window.menubar[1][1])", R"("menuhandle", "menuhandle")"},
      {"return window.menubar.add == window.menubar[1][1].add", "true"},
      {"return window.menubar[1][1].nothing, window.menubar[1][1][true]", "nil, nil"},
  });
}

TEST_F(MenuObjects, TheBuiltinSaveActionSaves) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string path = std::string(temp) + "welo-menu-save.txt";
  DeleteFileA(path.c_str());
  setEditText(L"saved by the menu");
  setDocumentPath(std::wstring(path.begin(), path.end()).c_str());
  // onAction of a built-in item can be called like a function. It returns no values here, so the
  // text is all that the snippet shows.
  EXPECT_EQ(inHost("local save = window.menubar[1][7] return save.text, save.onAction()"), R"("&Save")");
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "saved by the menu");
  // The stream is closed before the file is deleted, as an open handle can keep Windows from
  // deleting it.
  file.close();
  DeleteFileA(path.c_str());
}

TEST_F(MenuObjects, AddAppendsOrInsertsScriptItems) {
  // Alpha comes first, Beta is inserted at 1 to give Beta, Alpha, and -2 then names Beta, so Gamma
  // goes before it: Gamma, Beta, Alpha.
  EXPECT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    local f = function() end
    local a = m:add("Alpha", f)
    local b = m:add(1, "Beta", f)
    local c = m:add(-2, "Gamma", f)  -- before the second-to-last item
    return #m, m[1].text, m[2].text, m[3].text, a.builtin, a.accelerator, a.onAction == f)"),
            R"(3, "Gamma", "Beta", "Alpha", false, nil, true)");
  EXPECT_EQ(menuText(GetSubMenu(menuBar(), 4), 2), L"Alpha");
  EXPECT_EQ(menuText(menuBar(), 4), L"&Test");
}

// A position far before the start puts the new item first, as it does in a
// choice window; one far past the end puts it last.
TEST_F(MenuObjects, PositionsBeyondEitherEndStayWithinTheMenu) {
  // After the first four calls the order is Gamma, Alpha, Beta, Delta; Epsilon then goes in front,
  // which makes Delta the fifth. A menu's add takes the position before the text, a choice
  // handle's add takes it after.
  EXPECT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    local f = function() end
    m:add("Alpha", f)
    m:add("Beta", f)
    m:add(-100, "Gamma", f)
    m:add(100, "Delta", f)
    m:addSubMenu(-100, "Epsilon")
    local c = choice("pick", {"a", "b"}, "title", true)
    c:add("x", -100)
    local first = c[1]
    c:close()
    return #m, m[1].text, m[2].text, m[5].text, first)"),
            R"(5, "Epsilon", "Gamma", "Delta", "x")");
}

TEST_F(MenuObjects, AScriptShortcutShowsInTheItemAndRunsItsFunction) {
  ASSERT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    item = m:add("Count", "Ctrl+Shift+K", function() count = count + 1 end)
    return item.accelerator)"),
            R"("Ctrl+Shift+K")");
  const UINT id = GetMenuItemID(GetSubMenu(menuBar(), 4), 0);
  EXPECT_EQ(id, 20000u);
  // The menu string holds the text, a \b and the shortcut. Scripts see the two parts separately,
  // as text and accelerator.
  EXPECT_EQ(commandText(id), L"Count\bCtrl+Shift+K");
  pressKey(editControl, 'K', MODIFIER_CTRL | MODIFIER_SHIFT);
  EXPECT_EQ(inHost("return count"), "1");
  // Choosing it from the menu takes the same way.
  SendMessageW(editor.mainWindow, WM_COMMAND, id, 0);
  EXPECT_EQ(inHost("return count"), "2");
}

TEST_F(MenuObjects, AssigningOnActionReplacesTheFunction) {
  EXPECT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    item = m:add("Count", function() count = count + 1 end)
    replacement = function() count = count + 10 end
    item.onAction = replacement
    return item.onAction == replacement)"),
            "true");
  // Only the replacement may run: count goes from 0 to 10, where 11 would mean that the old
  // function ran too.
  SendMessageW(editor.mainWindow, WM_COMMAND, 20000, 0);
  EXPECT_EQ(inHost("return count"), "10");
}

TEST_F(MenuObjects, CommandsWithoutAFunctionDoNothing) {
  ASSERT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    m:add("Kept", function() count = count + 1 end)
    local gone = m:add("Gone", function() count = count + 100 end)
    gone:remove()
    return #m)"),
            "1");
  // The removed item's slot is empty.
  SendMessageW(editor.mainWindow, WM_COMMAND, 20001, 0);
  // This is the first id past the slot table, and 65535 below is the largest that fits in the 16
  // bits WM_COMMAND has for an id. Neither may reach a function, while Kept on 20000 still has to
  // work afterwards.
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_SCRIPT_FIRST + commandCapacity(), 0);
  SendMessageW(editor.mainWindow, WM_COMMAND, 65535, 0);
  EXPECT_EQ(inHost("return count"), "0");
  SendMessageW(editor.mainWindow, WM_COMMAND, 20000, 0);
  EXPECT_EQ(inHost("return count"), "1");
}

// However it leaves the menu, a script item lets its function go at once.
TEST_F(MenuObjects, ARemovedItemReleasesItsFunctionAtOnce) {
  for (const char* removal : {"item:remove()", "m:remove(item)", "window.menubar:remove(m)"}) {
    // The probe table has weak keys, so it does not keep f alive itself. The local f ends with the
    // chunk and item is cleared, which leaves the editor as the only possible holder of the
    // function.
    EXPECT_EQ(inHost(std::string(R"(
      probe = setmetatable({}, {__mode = "k"})
      m = window.menubar:addSubMenu("&Test")
      local f = function() end
      probe[f] = true
      item = m:add("Gone", "Ctrl+F11", f)
      )") + removal + R"(
      item = nil
      return #m)"),
              "0")
        << removal;
    // A separate snippet, run once the locals are gone: if anything still referred to the
    // function, it would survive the collection and next would find it.
    EXPECT_EQ(inHost("collectgarbage() return next(probe) == nil"), "true") << removal;
  }
}

TEST_F(MenuObjects, RemovingTheOnlyScriptItemFreesItsId) {
  ASSERT_EQ(inHost(R"(
    test = window.menubar:addSubMenu("&Test")
    local first = test:add("First", "Ctrl+F9", function() end)
    first:remove()
    return #test)"),
            "0");
  // The shortcut entry has to go along with the item. The id is handed out again right away, and
  // Second would otherwise inherit Ctrl+F9.
  EXPECT_FALSE(findAcceleratorEntry(20000).has_value());
  ASSERT_EQ(inHost(R"(test:add("Second", function() end) return #test)"), "1");
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menuBar(), 4), 0), 20000u);
}

TEST_F(MenuObjects, RemoveGivenAnItemDeletesItFromThisMenu) {
  // deep lies in the submenu inner, yet m:remove(deep) deletes it and returns m. By the last call
  // both top and deep are gone, and remove then returns no value at all, so select counts 0.
  EXPECT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    local inner = m:addSubMenu("&Inner")
    local deep = inner:add("Deep", "Ctrl+F10", function() end)
    local top = m:add("Top", function() end)
    local same = m:remove(deep)
    local afterDeep = #inner
    m:remove(top)
    return same == m, afterDeep, #m, select("#", top:remove(deep)))"),
            "true, 0, 1, 0");
  EXPECT_FALSE(findAcceleratorEntry(20000).has_value());
}

TEST_F(MenuObjects, RemoveRefusesWhatIsNotAMenuObject) {
  // Called through pcall, the function has no name Lua could report, hence the '?', and no script
  // line, hence no "snippet:1:" in front. The ~ in the raw string is needed because the text
  // itself contains )".
  EXPECT_EQ(inHost(R"(return pcall(window.menubar.remove, window.menubar, {}))"),
            R"~(false, "bad argument #2 to '?' (menuhandle expected, got table)")~");
  EXPECT_EQ(inHost(R"(return pcall(window.menubar.remove, window.edit, 1))"),
            R"~(false, "bad argument #1 to '?' (menuhandle expected, got userdata)")~");
  EXPECT_EQ(GetMenuItemCount(menuBar()), 4);
}

TEST_F(MenuObjects, RemovingASubmenuGivesBackTheIdsOfItsScriptItems) {
  // remove without an argument deletes the menu it is called on. The slot of Deep, one level
  // further down, must be freed as well, and its shortcut must no longer run anything.
  ASSERT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    m:addSubMenu("&Inner"):add("Deep", "Ctrl+F11", function() count = count + 1 end)
    m:add("Top", function() end)
    m:remove()
    return #window.menubar)"),
            "4");
  EXPECT_EQ(usedSlots(), 0);
  EXPECT_FALSE(findAcceleratorEntry(20000).has_value());
  pressKey(editControl, VK_F11, MODIFIER_CTRL);
  EXPECT_EQ(inHost("return count"), "0");
}

TEST_F(MenuObjects, AShortcutWrittenOnSaveReplacesItsFirstOne) {
  HMENU file = fileMenu();
  ASSERT_EQ(inHost(R"(window.menubar[1][7].accelerator = "F12" return window.menubar[1][7].accelerator)"),
            R"("F12")");
  // Writing the shortcut has to change two places, the menu text that shows it and the table entry
  // that makes the key work.
  EXPECT_EQ(commandText(CMD_SAVE), L"&Save\bF12");
  std::optional<AcceleratorKeys> keys = findAcceleratorEntry(CMD_SAVE);
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(keys->key, VK_F12);
  // A description that names no key changes nothing.
  inHost(R"(window.menubar[1][7].accelerator = "Ctrl+Nothing")");
  EXPECT_EQ(findAcceleratorEntry(CMD_SAVE)->key, VK_F12);
  EXPECT_EQ(commandText(CMD_SAVE), L"&Save\bF12");

  // Puts the built-in shortcut back, since the Save item outlives this test.
  inHost(R"(window.menubar[1][7].accelerator = "Ctrl+S")");
  EXPECT_EQ(commandText(CMD_SAVE), L"&Save\bCtrl+S");
  EXPECT_EQ(findAcceleratorEntry(CMD_SAVE)->key, 'S');
  EXPECT_EQ(menuText(file, 6), L"&Save\bCtrl+S");
}

TEST_F(MenuObjects, EnabledFalseDisablesWithoutGraying) {
  EXPECT_EQ(inHost(R"(local item = window.menubar[1][5] item.enabled = false return item.enabled)"), "false");
  // MF_DISABLED without MF_GRAYED means the item cannot be chosen but looks as usual, so the two
  // bits are checked apart.
  const UINT state = GetMenuState(menuBar(), CMD_RELOAD, MF_BYCOMMAND);
  EXPECT_TRUE(state & MF_DISABLED);
  EXPECT_FALSE(state & MF_GRAYED);
  EXPECT_EQ(inHost(R"(local item = window.menubar[1][5] item.enabled = true return item.enabled)"), "true");
  EXPECT_EQ(GetMenuState(menuBar(), CMD_RELOAD, MF_BYCOMMAND) & (MF_DISABLED | MF_GRAYED), 0u);
}

TEST_F(MenuObjects, CheckedFollowsTheCheckMark) {
  EXPECT_EQ(inHost(R"(local item = window.menubar[1][5] item.checked = true return item.checked)"), "true");
  EXPECT_TRUE(GetMenuState(menuBar(), CMD_RELOAD, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(inHost(R"(local item = window.menubar[1][5] item.checked = false return item.checked)"), "false");
  EXPECT_EQ(inHost("return window.menubar[3][1].checked"), "false");
}

TEST_F(MenuObjects, WritingTextKeepsTheShortcut) {
  // The script writes the bare text and the shortcut is joined on again after the \b. Reload below
  // has no shortcut, so its menu string must come out without a \b.
  EXPECT_EQ(inHost(R"(local new = window.menubar[1][1] new.text = "&Fresh" return new.text)"), R"("&Fresh")");
  EXPECT_EQ(commandText(CMD_NEW), L"&Fresh\bCtrl+N");
  inHost(R"(window.menubar[1][1].text = "&New")");
  EXPECT_EQ(commandText(CMD_NEW), L"&New\bCtrl+N");

  inHost(R"(window.menubar[1][5].text = "Reread")");
  EXPECT_EQ(commandText(CMD_RELOAD), L"Reread");
  inHost(R"(window.menubar[1][5].text = "Re&load")");

  EXPECT_EQ(inHost(R"(local m = window.menubar:addSubMenu("&Test") m.text = "&Renamed" return m.text)"),
            R"("&Renamed")");
  EXPECT_EQ(menuText(menuBar(), 4), L"&Renamed");
  // The bar has no text of its own; writing one is ignored and raises no error.
  EXPECT_EQ(inHost(R"(window.menubar.text = "x" return window.menubar.text)"), "nil");
}

TEST_F(MenuObjects, WritingTextKeepsTheCheckMarkAndTheEnabledState) {
  // The check mark and the disabled state are set before the text, so the text is written to an
  // item that already has both to lose.
  inHost(R"(local item = window.menubar[1][5] item.checked = true item.enabled = false item.text = "Reread")");
  const UINT state = GetMenuState(menuBar(), CMD_RELOAD, MF_BYCOMMAND);
  EXPECT_TRUE(state & MF_CHECKED);
  EXPECT_TRUE(state & MF_DISABLED);
  inHost(R"(local item = window.menubar[1][5] item.checked = false item.enabled = true item.text = "Re&load")");
  EXPECT_EQ(GetMenuState(menuBar(), CMD_RELOAD, MF_BYCOMMAND) & (MF_CHECKED | MF_DISABLED | MF_GRAYED), 0u);
}

TEST_F(MenuObjects, UnsupportedWritesAndWrongTypesRaise) {
  // A property write reaches the handler as object, key and value, so a bad key is argument #2 and
  // a bad value #3. For add, Lua leaves the object before the colon out of the count: in add('x',
  // 'F9') the missing function is #3.
  snippets::expectShown(inHost, {
      {"window.menubar[1][1].onAction = function() end", "error: snippet:1: unsupported operation"},
      {"window.menubar[1].onAction = function() end", "error: snippet:1: unsupported operation"},
      {"window.menubar[1].checked = true", "error: snippet:1: unsupported operation"},
      {"window.menubar[1].enabled = true", "error: snippet:1: unsupported operation"},
      {"return window.menubar[1].enabled", "error: snippet:1: unsupported operation"},
      {"return window.menubar.enabled", "error: snippet:1: unsupported operation"},
      {"window.menubar[1][1].colour = 1", "error: snippet:1: bad argument #2 to '?' (unknown property)"},
      {"window.menubar[1][1][1] = 1", "error: snippet:1: bad argument #2 to '?' (unknown property)"},
      {"window.menubar[1][1].checked = 1",
       "error: snippet:1: bad argument #3 to '?' (boolean expected, got number)"},
      {"window.menubar[1][1].text = {}", "error: snippet:1: bad argument #3 to '?' (string expected, got table)"},
      {"window.menubar[1].accelerator = true",
       "error: snippet:1: bad argument #3 to '?' (string expected, got boolean)"},
      {"local m = window.menubar:addSubMenu('&Test') m:add('x', function() end).onAction = 5",
       "error: snippet:1: bad argument #3 to '?' (function expected, got number)"},
      {"window.menubar:addSubMenu('&Test'):add('x', 'F9')",
       "error: snippet:1: bad argument #3 to 'add' (function expected, got no value)"},
      {"window.menubar:addSubMenu('&Test'):add(function() end)",
       "error: snippet:1: bad argument #1 to 'add' (string expected, got function)"},
  });
  // In that case the item already exists when the assignment to onAction raises. The two failing
  // add calls must not have taken a slot.
  EXPECT_EQ(usedSlots(), 1) << "only the item made by the onAction case";
}

TEST_F(MenuObjects, AShortcutThatDoesNotParseIsDropped) {
  EXPECT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    local item = m:add("Plain", "Ctrl+Nothing", function() end)
    return item.accelerator, item.text)"),
            R"(nil, "Plain")");
  EXPECT_EQ(commandText(20000), L"Plain");
  EXPECT_FALSE(findAcceleratorEntry(20000).has_value());
}

// add and addSubMenu on a command item return nil without an error, take no slot and leave the
// File menu at its 10 items.
TEST_F(MenuObjects, CommandItemsHaveNoItemsOfTheirOwn) {
  EXPECT_EQ(inHost(R"(
    local new = window.menubar[1][1]
    return new:add("x", function() end), new:addSubMenu("y"), #window.menubar[1])"),
            "nil, nil, 10");
  EXPECT_EQ(usedSlots(), 0);
}

TEST_F(MenuObjects, ObjectsOfDeletedItemsReadNilAndWriteNothing) {
  // stale is a second object for the item that gone stands for, fetched while it still existed.
  // Deleting the item through one object must be noticed by the other.
  ASSERT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    keep = m:add("Keep", function() end)
    gone = m:add("Gone", function() end)
    goneMenu = m:addSubMenu("&Gone menu")
    local stale = m[2]
    m:remove(goneMenu)
    gone:remove()
    return stale.text, stale.checked, stale.enabled, stale.accelerator, stale.onAction, stale.builtin)"),
            "nil, nil, nil, nil, nil, nil");
  EXPECT_EQ(inHost(R"(
    gone.text = "back" gone.checked = true gone.enabled = false
    gone.accelerator = "Ctrl+F8" gone.onAction = function() end
    goneMenu.text = "back"
    return goneMenu:add("x", function() end), goneMenu:addSubMenu("y"), #goneMenu, goneMenu.text)"),
            "nil, nil, 0, nil");
  EXPECT_EQ(usedSlots(), 1) << "only Keep";
  // 20001 was the id of the deleted item; the accelerator written to its object must not register
  // a shortcut for that number.
  EXPECT_FALSE(findAcceleratorEntry(20001).has_value());
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menuBar(), 4)), 1);
}

TEST_F(MenuObjects, ABuiltinItemTakesItsFirstShortcutWhenRemoved) {
  // A copy of the About item in a test menu, given a shortcut.
  ASSERT_EQ(inHost(R"(window.menubar:addSubMenu("&Test") return #window.menubar)"), "5");
  HMENU test = GetSubMenu(menuBar(), 4);
  // Two items now share the id CMD_ABOUT. A shortcut belongs to the id and not to one item, so
  // removing the copy clears the entry for both.
  ASSERT_TRUE(InsertMenuW(test, 0, MF_BYPOSITION | MF_STRING, CMD_ABOUT, L"About copy"));
  EXPECT_EQ(inHost(R"(
    local copy = window.menubar[5][1]
    copy.accelerator = "Ctrl+F7"
    local before = copy.accelerator
    copy:remove()
    return before, #window.menubar[5])"),
            R"("Ctrl+F7", 0)");
  EXPECT_FALSE(findAcceleratorEntry(CMD_ABOUT).has_value());
  // GetMenuState gives -1 when no item has the id, so any other value shows that the Help menu's
  // own item is still there.
  EXPECT_NE(GetMenuState(menuBar(), CMD_ABOUT, MF_BYCOMMAND), static_cast<UINT>(-1)) << "the real item stays";
}

// A background script changes the menu and the tables from its own thread
// while the UI thread goes on; the UI thread then dispatches the new command.
TEST_F(MenuObjects, ABackgroundScriptCanAddAnItemWithAShortcut) {
  ASSERT_EQ(inHost(R"(
    done = false
    executeInBackground(function()
      local m = window.menubar:addSubMenu("&Test")
      for i = 1, 20 do m:add("Item " .. i, function() end) end
      m:add("Counted", "Ctrl+F6", function() count = count + 1 end)
      done = true
    end)
    return done)"),
            "false");
  const ULONGLONG deadline = GetTickCount64() + 5000;
  // inHost holds the script lock only for each short check, which lets the background run take it
  // in between. Pumping keeps the main window answering meanwhile.
  while (inHost("return done") != "true" && GetTickCount64() < deadline) {
    pumpMessages();
    Sleep(10);
  }
  ASSERT_EQ(inHost("return done"), "true");
  // The 20 plain items use slots 0 to 19, so Counted gets slot 20 and the id 20020, and the table
  // must have at least 21 slots.
  EXPECT_GE(commandCapacity(), 21) << "grown on the background thread";
  EXPECT_EQ(commandText(20020), L"Counted\bCtrl+F6");
  pressKey(editControl, VK_F6, MODIFIER_CTRL);
  EXPECT_EQ(inHost("return count"), "1");
}

TEST_F(MenuObjects, AddRaisesOnceEveryCommandIdIsTaken) {
  // Every slot is taken straight from the table, without menu items, until allocCommandSlot has
  // none left. The address of stand_in serves as the key for all of them.
  std::vector<int> taken;
  static const int stand_in = 0;
  while (std::optional<int> slot = allocCommandSlot(&stand_in)) taken.push_back(*slot);
  // addSubMenu still works because a submenu needs no command id. The add that fails must leave
  // neither an item nor a shortcut behind.
  EXPECT_EQ(inHost(R"(
    local m = window.menubar:addSubMenu("&Test")
    local ok, message = pcall(m.add, m, "One too many", "Ctrl+F2", function() end)
    return ok, message, #m)"),
            R"(false, "no command id left for a menu item", 0)");
  // The slots have no menu items that teardown could remove, so they are released by hand;
  // otherwise its check for 0 used slots would fail.
  for (int slot : taken) releaseCommandSlot(CMD_SCRIPT_FIRST + slot);
  // The table keeps its full size after the release, so the last slot can still be looked up. Its
  // key is the highest id, 65535, and the index after it gives null.
  EXPECT_EQ(commandSlot(MAX_COMMAND_SLOTS - 1)->anchorKey, reinterpret_cast<void*>(65535));
  EXPECT_EQ(commandSlot(MAX_COMMAND_SLOTS), nullptr);
  EXPECT_FALSE(findAcceleratorEntry(65535).has_value());
}

TEST_F(MenuObjects, TheMenuBarItselfIsNeverDeleted) {
  EXPECT_EQ(inHost("window.menubar:remove() return #window.menubar"), "4");
}

}  // namespace
