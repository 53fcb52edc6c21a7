/*
 * Exercises the list of recently used files from the stored slots up to the menu and the document.
 * The first tests work on the global recentFiles array alone, through recordRecentFile,
 * chooseRecentSlot and setRecentPath. The later ones call ensureDocumentWindow first, because they
 * read the window's real menu or open a file into the edit control. Where a test fills slots by
 * hand, updateRecentFiles has to run before the menu shows them. The fixture empties the slots
 * before each test, so each can count on starting at slot 0.
 */
#include "settings/recent_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "document/document_state.h"
#include "document/file_access.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "editing/edit_control.h"
#include "resources/resource_ids.h"
#include "settings_fixture.h"
#include "support/dialog_answerer.h"
#include "support/document_test.h"

namespace {

using RecentFilesTest = SettingsTest;

std::wstring slotPath(int slot) { return recentFiles[slot].path; }

std::wstring fileName(int n) { return L"C:\\work\\file" + std::to_wstring(n) + L".txt"; }

TEST_F(RecentFilesTest, AKnownPathKeepsItsSlotAndANewOneTakesTheOldest) {
  // The times rise with n, so file1 at 100 is the oldest when file8 arrives and finds no free
  // slot.
  for (int n = 1; n <= 8; ++n) ASSERT_TRUE(recordRecentFile(fileName(n).c_str(), 100 * n));
  // The eighth replaced the first, in slot 1; the others stay where they were.
  EXPECT_EQ(slotPath(0), fileName(8));
  for (int slot = 1; slot < RECENT_FILE_SLOTS; ++slot) EXPECT_EQ(slotPath(slot), fileName(slot + 1));

  // The time 900 lifts file2 from second oldest to newest, which leaves file3 with its 300 as the
  // next to go.
  recordRecentFile(fileName(2).c_str(), 900);  // refreshed, not moved
  EXPECT_EQ(slotPath(1), fileName(2));
  EXPECT_EQ(recentFiles[1].lastUsed, 900);

  recordRecentFile(fileName(9).c_str(), 1000);  // file3, shown as 3., is now the oldest
  EXPECT_EQ(slotPath(2), fileName(9));
  EXPECT_EQ(slotPath(1), fileName(2));

  // Letter case makes another file.
  recordRecentFile(L"C:\\WORK\\FILE2.TXT", 1100);
  // Taken as a new path, it replaces file4, whose 400 is the oldest time by now, in slot 3.
  EXPECT_EQ(slotPath(3), L"C:\\WORK\\FILE2.TXT");
  EXPECT_EQ(slotPath(1), fileName(2));
}

TEST_F(RecentFilesTest, SlotChoiceTakesTheFirstFreeOrEqualSlotAndTheFirstOfEqualTimes) {
  setRecentPath(recentFiles[0], L"C:\\a");
  setRecentPath(recentFiles[2], L"C:\\c");
  // The path is already in slot 2, yet the search stops at the first slot that is either free or
  // equal.
  EXPECT_EQ(chooseRecentSlot(L"C:\\c"), 1);  // the free slot 2 comes first
  EXPECT_EQ(chooseRecentSlot(L"C:\\a"), 0);
  for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot) {
    setRecentPath(recentFiles[slot], fileName(slot).c_str());
    // Slots 3 and 5 share the oldest time, so the lower index has to decide between them.
    recentFiles[slot].lastUsed = slot == 3 || slot == 5 ? 10 : 50;
  }
  EXPECT_EQ(chooseRecentSlot(L"C:\\new"), 3);
  // With no slot free, an equal path wins over age: slot 6 has time 50 although slot 3 has 10.
  EXPECT_EQ(chooseRecentSlot(fileName(6).c_str()), 6);
}

TEST_F(RecentFilesTest, PathsThatDoNotFitAreRefusedAndShorterOnesLeaveNothingBehind) {
  // One unit of the array is left for the terminating null, so this is the longest path that fits.
  const std::wstring longest(RECENT_PATH_UNITS - 1, L'a');
  ASSERT_TRUE(recordRecentFile(longest.c_str(), 1));
  EXPECT_EQ(slotPath(0), longest);
  EXPECT_FALSE(recordRecentFile((longest + L"b").c_str(), 2));
  EXPECT_EQ(slotPath(1), L"");

  ASSERT_TRUE(setRecentPath(recentFiles[0], L"C:\\b.txt"));
  EXPECT_EQ(slotPath(0), L"C:\\b.txt");
  // Building the string with an explicit length compares the whole array, not just the part before
  // the first null. The new path has 8 units, so the remaining RECENT_PATH_UNITS - 8 must all be
  // zero again.
  EXPECT_EQ(std::wstring(recentFiles[0].path, RECENT_PATH_UNITS),
            L"C:\\b.txt" + std::wstring(RECENT_PATH_UNITS - 8, L'\0'));
}

// Positions count from zero: the list is the submenu at position 8 of the menu bar's first popup.
// It is looked up afresh on each call, so no handle is kept across an update.
HMENU recentMenu() { return GetSubMenu(GetSubMenu(GetMenu(editorWindow()), 0), 8); }

std::wstring menuText(int position) {
  // The extra 16 units leave room for the number in front of the path, such as "&1. ".
  wchar_t text[RECENT_PATH_UNITS + 16] = {};
  GetMenuStringW(recentMenu(), position, text, RECENT_PATH_UNITS + 16, MF_BYPOSITION);
  return text;
}

std::vector<std::wstring> menuTexts() {
  std::vector<std::wstring> texts;
  for (int position = 0; position < GetMenuItemCount(recentMenu()); ++position) texts.push_back(menuText(position));
  return texts;
}

bool recentEntryEnabled() {
  // For an item with a submenu, GetMenuState also returns the number of its entries in the high
  // byte, so only the two state bits are tested.
  return !(GetMenuState(GetSubMenu(GetMenu(editorWindow()), 0), 8, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED));
}

// Only slots that hold a file are listed, in slot order and under their
// numbers; with none the File menu's entry is greyed.
TEST_F(RecentFilesTest, TheMenuListsTheFilledSlotsInOrder) {
  ensureDocumentWindow();
  updateRecentFiles(nullptr);
  EXPECT_FALSE(recentEntryEnabled()) << "no recent file";

  setRecentPath(recentFiles[0], L"C:\\one.txt");
  setRecentPath(recentFiles[2], L"D:\\three\\3.txt");
  updateRecentFiles(nullptr);
  EXPECT_TRUE(recentEntryEnabled());
  EXPECT_EQ(menuTexts(), (std::vector<std::wstring>{L"&1. C:\\one.txt", L"&3. D:\\three\\3.txt"}));
  EXPECT_EQ(GetMenuItemID(recentMenu(), 0), static_cast<UINT>(CMD_RECENT_FIRST));
  // The command follows the slot, not the position: the second line shown belongs to slot 2.
  EXPECT_EQ(GetMenuItemID(recentMenu(), 1), static_cast<UINT>(CMD_RECENT_FIRST + 2));
  for (int position = 0; position < 2; ++position)
    EXPECT_FALSE(GetMenuState(recentMenu(), position, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) << position;

  // Clock readings before and after the call bracket the time it stores, so the check needs no
  // exact value.
  const UnixSeconds before = unixTimeNow();
  updateRecentFiles(L"E:\\new.txt");
  EXPECT_EQ(menuTexts(),
            (std::vector<std::wstring>{L"&1. C:\\one.txt", L"&2. E:\\new.txt", L"&3. D:\\three\\3.txt"}));
  EXPECT_EQ(GetMenuItemID(recentMenu(), 1), static_cast<UINT>(CMD_RECENT_FIRST + 1));
  EXPECT_GE(recentFiles[1].lastUsed, before);
  EXPECT_LE(recentFiles[1].lastUsed, unixTimeNow());

  // A list without its first slot (a hand-written welo.ini) is found again.
  setRecentPath(recentFiles[0], nullptr);
  setRecentPath(recentFiles[1], nullptr);
  updateRecentFiles(nullptr);
  updateRecentFiles(nullptr);
  EXPECT_EQ(menuTexts(), (std::vector<std::wstring>{L"&3. D:\\three\\3.txt"}));
  updateRecentFiles(nullptr);  // the menu only, nothing recorded
  EXPECT_EQ(slotPath(3), L"");
}

TEST_F(RecentFilesTest, ChoosingAFreeSlotDoesNothing) {
  ensureDocumentWindow();
  clearDocument();
  openRecentFile(3);
  EXPECT_FALSE(documentState.currentPath.has_value());
  EXPECT_EQ(slotPath(3), L"");
}

std::wstring temporaryFile(const wchar_t* name, const char* content) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + name;
  // Share mode 0 keeps others from opening the file until the handle is closed, which therefore
  // happens before the path is returned.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, content, static_cast<DWORD>(strlen(content)), &written, nullptr);
  CloseHandle(file);
  return path;
}

TEST_F(RecentFilesTest, ChoosingAnItemOpensItsFileAfterTheSaveQuestion) {
  ensureDocumentWindow();
  clearDocument();
  const std::wstring path = temporaryFile(L"welo-recent-test.txt", "from the recent list");
  setRecentPath(recentFiles[2], path.c_str());
  updateRecentFiles(nullptr);

  setEditText(L"unsaved work");
  // The flag is set after the text, because a Windows edit control clears it when its text is
  // replaced.
  setModified(editControl, true);
  {
    // The answerer must exist before openRecentFile brings up the question. The inner block ends
    // it before the second attempt.
    DialogAnswerer answer(pressButton(IDCANCEL));
    openRecentFile(2);
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(answer.title(), L"Question");
  }
  EXPECT_EQ(editText(), L"unsaved work");

  // Without the modified flag no question is expected, so this time no answerer is waiting.
  setModified(editControl, false);
  openRecentFile(2);
  EXPECT_EQ(editText(), L"from the recent list");
  EXPECT_EQ(documentState.currentPath.value_or(L""), path);
  DeleteFileW(path.c_str());
  clearDocument();
}

}  // namespace
