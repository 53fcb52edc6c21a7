/*
 * Decides whether a window can take a text by measuring the free address space of the process. One
 * walk over the regions gives the totals; middle-sized requests reuse a recent figure, while large
 * ones and long lines cause a new walk. The control's version works out how many units go and how
 * many join the text, then leaves the decision to windowCanTakeText.
 */
#include "editing/window_memory.h"

#include <algorithm>
#include <atomic>

AddressSpace addressSpace() {
  AddressSpace space;
  MEMORY_BASIC_INFORMATION memory = {};
  for (auto at = std::uintptr_t{0x10000};
       VirtualQuery(reinterpret_cast<const void*>(at), &memory, sizeof memory) && memory.RegionSize > 0;) {
    if (memory.State == MEM_COMMIT) space.committed += memory.RegionSize;
    if (memory.State == MEM_RESERVE) space.reserved += memory.RegionSize;
    if (memory.State == MEM_FREE) {
      space.free += memory.RegionSize;
      space.largestFree = std::max<std::uint64_t>(space.largestFree, memory.RegionSize);
    }
    const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(memory.BaseAddress) + memory.RegionSize;
    // Where a region ends at the top of a 32-bit address space the sum wraps to 0, and without
    // this test the walk would start over.
    if (next <= at) break;
    at = next;
  }
  return space;
}

std::uint64_t freeAddressSpace() { return addressSpace().free; }

namespace {

std::atomic<std::uint64_t> lastFree{0};
std::atomic<ULONGLONG> lastMeasured{0};

std::uint64_t recentFreeAddressSpace() {
  const ULONGLONG now = GetTickCount64();
  // A stored time of 0 forces a walk once the system has been up for 50 ms. A measure taken at
  // 1000 serves until 1049.
  if (now - lastMeasured.load(std::memory_order_relaxed) >= FREE_SPACE_AGE_MS) {
    lastFree.store(freeAddressSpace(), std::memory_order_relaxed);
    lastMeasured.store(now, std::memory_order_relaxed);
  }
  return lastFree.load(std::memory_order_relaxed);
}

bool leavesReserveOf(std::uint64_t free, std::size_t bytes) {
  // The first comparison keeps the unsigned subtraction from wrapping when bytes exceeds free.
  return bytes < MEASURED_REQUEST_BYTES || (free >= bytes && free - bytes >= MEMORY_RESERVE_BYTES);
}

}  // namespace

bool leavesMemoryReserve(std::size_t bytes) {
  if (bytes < MEASURED_REQUEST_BYTES) return true;
  // A large request is measured afresh: it may take what is left at once.
  return leavesReserveOf(bytes >= LARGE_REQUEST_BYTES ? freeAddressSpace() : recentFreeAddressSpace(), bytes);
}

void measureFreeSpaceAfresh() { lastMeasured.store(0, std::memory_order_relaxed); }

bool windowCanTakeText(std::wstring_view text, std::size_t replacedUnits, std::size_t joinedUnits) {
  // Only growth counts: 1000 units in place of 400 cost 24 * 600 = 14400 bytes, and a text that is
  // no longer than what it replaces costs 0.
  const std::size_t textBytes = text.size() > replacedUnits ? WINDOW_BYTES_PER_UNIT * (text.size() - replacedUnits) : 0;
  std::size_t longest = 0, line = 0;
  for (wchar_t unit : text) {
    line = unit == L'\r' || unit == L'\n' ? 0 : line + 1;
    longest = std::max(longest, line);
  }
  // The joined units are added to the longest line, whichever line that is, so the estimate errs
  // upwards. Below 65536 units in all, the product stays under 1 MB and the largest block is not
  // looked at.
  const std::uint64_t lineBytes = LINE_LAYOUT_BYTES_PER_UNIT * static_cast<std::uint64_t>(longest + joinedUnits);
  if (lineBytes < LARGE_REQUEST_BYTES) return leavesMemoryReserve(textBytes);
  // One walk for both measures.
  const AddressSpace space = addressSpace();
  return space.largestFree >= lineBytes && leavesReserveOf(space.free, textBytes);
}

bool controlCanTakeText(HWND control, Selection range, std::wstring_view text) {
  const auto lineAt = [control](int at) { return static_cast<std::size_t>(SendMessageW(control, EM_LINELENGTH, at, 0)); };
  const bool oneLine = SendMessageW(control, EM_LINEFROMCHAR, range.start, 0) ==
                       SendMessageW(control, EM_LINEFROMCHAR, range.end, 0);
  // A range within one line has that line counted once. range.start must not be after range.end,
  // or the unit count below would wrap.
  const std::size_t joined = lineAt(range.start) + (oneLine ? 0 : lineAt(range.end));
  return windowCanTakeText(text, static_cast<std::size_t>(range.end - range.start), joined);
}
