// The address space kept from scripts: large texts and blocks are refused
// with Lua's memory error while taking them would use it up.
#include "script/memory_reserve.h"

#include <windows.h>

#include <string>
#include <vector>

#include "editing/edit_control.h"
#include "script_fixture.h"
#include "support/editor_fixture.h"

namespace {

// Takes the address space (reserved, not committed) until only the reserve
// and a little more are free, for the object's life.
class AddressSpaceTaken {
 public:
  explicit AddressSpaceTaken(std::uint64_t leftAboveReserve) {
    constexpr SIZE_T CHUNK = 16 * 1024 * 1024;
    for (SIZE_T size = 256 * 1024 * 1024; size >= 1024 * 1024;) {
      if (freeAddressSpace() < MEMORY_RESERVE_BYTES + leftAboveReserve + size) {
        size /= 2;
        continue;
      }
      void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
      if (block)
        blocks_.push_back(block);
      else
        size = size > CHUNK ? CHUNK : size / 2;
    }
  }
  ~AddressSpaceTaken() {
    for (void* block : blocks_) VirtualFree(block, 0, MEM_RELEASE);
  }
  AddressSpaceTaken(const AddressSpaceTaken&) = delete;
  AddressSpaceTaken& operator=(const AddressSpaceTaken&) = delete;

 private:
  std::vector<void*> blocks_;
};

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

}  // namespace
