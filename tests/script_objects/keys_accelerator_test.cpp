/*
 * Checks how entries are added to, found in and removed from Win32 accelerator tables. The edits
 * take the handle by reference and can put a new table in its place, so the tests read
 * table.handle again after a call and keep the old value only for comparison. Entry order is
 * checked closely because Windows uses the first entry that matches a key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "script_objects/accelerator_edits.h"

namespace {

std::vector<ACCEL> entriesOf(HACCEL table) {
  // With a null buffer the call only returns the number of entries, which sizes the vector for the
  // second call.
  std::vector<ACCEL> entries(CopyAcceleratorTableW(table, nullptr, 0));
  CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
  return entries;
}

std::vector<WORD> commandsOf(HACCEL table) {
  std::vector<WORD> commands;
  for (const ACCEL& entry : entriesOf(table)) commands.push_back(entry.cmd);
  return commands;
}

// Destroys whatever handle it holds at the end. An edit that swaps the table writes the new handle
// here and has already destroyed the old one, so each table is destroyed once.
struct OwnedTable {
  HACCEL handle;
  // Takes the vector by value because CreateAcceleratorTableW wants a non-const pointer.
  explicit OwnedTable(std::vector<ACCEL> entries)
      : handle(CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()))) {}
  ~OwnedTable() { DestroyAcceleratorTable(handle); }
};

// FVIRTKEY is always set, so key is a virtual-key code; for letters that is the capital, such as
// 'S'.
ACCEL entry(BYTE fVirt, WORD key, WORD cmd) { return ACCEL{static_cast<BYTE>(FVIRTKEY | fVirt), key, cmd}; }

TEST(AcceleratorEdits, AddAppendsAndMakesANewTableLive) {
  OwnedTable table({entry(FCONTROL, 'S', 1004)});
  HACCEL before = table.handle;
  addAcceleratorEntry(FVIRTKEY | FSHIFT, VK_F7, 20001, table.handle);
  EXPECT_NE(table.handle, before);
  // A count of 0 shows that the old handle no longer names a table.
  EXPECT_EQ(CopyAcceleratorTableW(before, nullptr, 0), 0) << "the old table is destroyed";
  std::vector<ACCEL> entries = entriesOf(table.handle);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].cmd, 20001);
  EXPECT_EQ(entries[1].key, VK_F7);
  // The 0x80 bit is masked off so that only the modifiers and FVIRTKEY are compared.
  EXPECT_EQ(entries[1].fVirt & ~0x80, FVIRTKEY | FSHIFT);
}

TEST(AcceleratorEdits, FindReportsTheFirstEntryOfACommand) {
  // Command 8 has two entries; the F2 one comes first and is reported, the Alt+F3 one is not.
  OwnedTable table({entry(FCONTROL, 'A', 7), entry(0, VK_F2, 8), entry(FALT, VK_F3, 8)});
  std::optional<AcceleratorKeys> found = findAcceleratorEntry(8, table.handle);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->key, VK_F2);
  EXPECT_EQ(found->fVirt & ~0x80, FVIRTKEY);
  EXPECT_FALSE(findAcceleratorEntry(9, table.handle).has_value());
}

TEST(AcceleratorEdits, RemoveMovesTheLastEntryIntoTheGap) {
  OwnedTable table({entry(0, VK_F1, 1), entry(0, VK_F2, 2), entry(0, VK_F3, 2), entry(0, VK_F4, 4)});
  // One call removes one entry. Commands 1, 2, 2, 4 lose the first 2, the last entry fills its
  // place, and 1, 4, 2 remain, so the command can still be found under F3.
  EXPECT_TRUE(removeAcceleratorEntry(2, table.handle));
  EXPECT_EQ(commandsOf(table.handle), (std::vector<WORD>{1, 4, 2}));
  EXPECT_EQ(findAcceleratorEntry(2, table.handle)->key, VK_F3);
}

TEST(AcceleratorEdits, RemovingAnAbsentCommandChangesNothing) {
  OwnedTable table({entry(0, VK_F1, 1), entry(0, VK_F2, 2)});
  HACCEL before = table.handle;
  EXPECT_FALSE(removeAcceleratorEntry(3, table.handle));
  // The same handle means that no new table was built.
  EXPECT_EQ(table.handle, before);
  EXPECT_EQ(commandsOf(table.handle), (std::vector<WORD>{1, 2}));
}

TEST(AcceleratorEdits, RemovingTheOnlyEntryReportsFoundAndKeepsTheTable) {
  OwnedTable table({entry(0, VK_F1, 1)});
  HACCEL before = table.handle;
  // True means the command was found, not that it is gone: Windows cannot create a table without
  // entries, so the last one stays. Callers must not take true as proof of removal.
  EXPECT_TRUE(removeAcceleratorEntry(1, table.handle));
  EXPECT_EQ(table.handle, before);
  EXPECT_EQ(commandsOf(table.handle), (std::vector<WORD>{1}));
}

// A window that records the commands an accelerator table sends it.
std::vector<WPARAM> receivedCommands;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word is the command id; for accelerators the high word is 1 and has to be cut off.
  if (message == WM_COMMAND) receivedCommands.push_back(LOWORD(wParam));
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(AcceleratorEdits, AnEarlierEntryForTheSameKeysKeepsWinning) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = recordingProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"AcceleratorRecorder";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowW(L"AcceleratorRecorder", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
  ASSERT_TRUE(window);
  OwnedTable table({entry(0, VK_F9, 100)});
  // Appended behind the F9 entry for 100, so it is not reached. The F8 entry shows that appended
  // entries do work when their key is free.
  addAcceleratorEntry(FVIRTKEY, VK_F9, 200, table.handle);
  addAcceleratorEntry(FVIRTKEY, VK_F8, 300, table.handle);

  receivedCommands.clear();
  for (WPARAM key : {VK_F9, VK_F8}) {
    MSG message = {};
    message.hwnd = window;
    message.message = WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1;
    // The command is sent, not posted, so it is recorded before this call returns and no message
    // loop is needed.
    EXPECT_TRUE(TranslateAcceleratorW(window, table.handle, &message));
  }
  EXPECT_EQ(receivedCommands, (std::vector<WPARAM>{100, 300}));
  DestroyWindow(window);
}

}  // namespace
