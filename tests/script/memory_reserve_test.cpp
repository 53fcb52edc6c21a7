// The address space kept from scripts: large texts and blocks are refused
// with Lua's memory error while taking them would use it up.
#include "script/memory_reserve.h"

#include <windows.h>

#include <string>

#include "editing/edit_control.h"
#include "script_fixture.h"
#include "support/address_space.h"
#include "support/editor_fixture.h"

namespace {

using MemoryReserve = ScriptTest;

TEST_F(MemoryReserve, LargeTextsBlocksAndWindowsAreRefusedWhileTheyWouldTakeIt) {
  SetWindowTextW(editControl, L"kept");
  const struct {
    const char* what;
    const char* code;
  } refused[] = {
      {"a text for the document", "window.edit.text = string.rep('y', 20e6)"},
      {"a text for a new window", "output('x', string.rep('y', 40e6))"},
      {"a block of Lua's own", "local s = string.rep('y', 120e6)"},
      {"a window", "output('x', 'small')"},
      {"a window that waits for the user", "choice('x', {'a'})"},
  };
  {
    const AddressSpaceTaken taken(2 * 1024 * 1024);
    for (const auto& c : refused) {
      const std::optional<std::string> error = runLua(c.code);
      ASSERT_TRUE(error) << c.what;
      EXPECT_NE(error->find("not enough memory"), std::string::npos) << c.what << ": " << *error;
    }
    EXPECT_EQ(controlText(editControl), L"kept");
    // Small texts still go through.
    EXPECT_EQ(runLua("window.edit:append(' and more')"), std::nullopt);
    EXPECT_EQ(controlText(editControl), L"kept and more");
  }
  // With the space given back, as large a text goes through (in lines, which
  // the control shows quickly).
  EXPECT_EQ(runLua("window.edit.text = string.rep(string.rep('y', 78) .. '\\r\\n', 2.5e5)"), std::nullopt);
  EXPECT_EQ(GetWindowTextLengthW(editControl), 20000000);
  SetWindowTextW(editControl, L"");
}

// The control lays out a line in tables each in one piece: a line too long
// for the largest free block is refused, though as much text in short lines
// is not, and a line joined to a long one counts with it. Holes of one
// piece, and the gaps beside them, leave no free block of three; the texts'
// own copies, of a few megabytes, still find room.
TEST_F(MemoryReserve, ALineTooLongForTheLargestFreeBlockIsRefused) {
  const auto refusedForMemory = [](const char* code) {
    const std::optional<std::string> error = runLua(code);
    ASSERT_TRUE(error) << code;
    EXPECT_NE(error->find("not enough memory"), std::string::npos) << code << ": " << *error;
  };
  constexpr SIZE_T PIECE = 8 * 1024 * 1024;
  SetWindowTextW(editControl, L"kept");
  {
    const AddressSpaceInPieces pieces(PIECE);
    ASSERT_GT(freeAddressSpace(), MEMORY_RESERVE_BYTES + 64 * 1024 * 1024);
    ASSERT_LT(addressSpace().largestFree, 3 * PIECE);
    refusedForMemory("window.edit:append(string.rep('y', 2e6))");
    refusedForMemory("output('x', string.rep('y', 2e6))");
    EXPECT_EQ(controlText(editControl), L"kept");
    EXPECT_EQ(runLua("window.edit:append(string.rep('\\r\\n' .. string.rep('y', 998), 1000))"), std::nullopt);
    EXPECT_EQ(GetWindowTextLengthW(editControl), 1000004);
  }
  EXPECT_EQ(runLua("window.edit.text = string.rep('y', 1e6)"), std::nullopt);
  {
    const AddressSpaceInPieces pieces(PIECE);
    refusedForMemory("window.edit:append(string.rep('y', 1e6))");  // 2,000,000 units on one line
    EXPECT_EQ(GetWindowTextLengthW(editControl), 1000000);
  }
  EXPECT_EQ(runLua("window.edit.text = string.rep('y', 2e6)"), std::nullopt);
  EXPECT_EQ(GetWindowTextLengthW(editControl), 2000000);
  SetWindowTextW(editControl, L"");
}

}  // namespace
