// What the editor's windows need of the process's address space. The
// controls and the system's own code need memory as they work, and much of
// that code does not survive an allocation that fails; so large texts on
// their way into a window are refused while taking them would leave less
// than MEMORY_RESERVE_BYTES free, or no free block for their longest line.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editing/edit_control.h"

constexpr std::uint64_t MEMORY_RESERVE_BYTES = 256ull * 1024 * 1024;
// Smaller requests are not measured: many of them come and go, and they hold
// the editor's windows only by the thousand.
constexpr std::size_t MEASURED_REQUEST_BYTES = 4 * 1024;
// Requests from this size are measured afresh: one may take what is left.
constexpr std::size_t LARGE_REQUEST_BYTES = 1024 * 1024;

// The process's address space as the system maps it, in bytes. Walked
// region by region; touches no heap, so a fault's report can ask too.
struct AddressSpace {
  std::uint64_t committed = 0;
  std::uint64_t reserved = 0;
  std::uint64_t free = 0;
  std::uint64_t largestFree = 0;
};
AddressSpace addressSpace();
// Its free part.
std::uint64_t freeAddressSpace();
// The same as measured at most FREE_SPACE_AGE_MS ago: a measure walks the
// whole address space.
constexpr unsigned FREE_SPACE_AGE_MS = 50;
// Whether taking bytes more leaves the reserve free; always for small requests.
bool leavesMemoryReserve(std::size_t bytes);
// Forgets the last measure: space was just given back.
void measureFreeSpaceAfresh();

// What a unit of text costs in a window beside its own two bytes: the
// control lays out every line it has measured and keeps the layout.
constexpr std::size_t WINDOW_BYTES_PER_UNIT = 24;
// The control lays out each line in tables of its own, each as long as the
// line and each in one piece; the largest takes up to 12 bytes a unit, so a
// line needs a free block this large a unit.
constexpr std::size_t LINE_LAYOUT_BYTES_PER_UNIT = 16;
// Whether a window can take text in place of replacedUnits of its own and
// leave the reserve free, and whether the largest free block holds the
// layout of text's longest line joined to joinedUnits of the window's own
// text around it.
bool windowCanTakeText(std::wstring_view text, std::size_t replacedUnits = 0, std::size_t joinedUnits = 0);
// The same for text in place of a control's range: its first and last
// lines join the lines around the range.
bool controlCanTakeText(HWND control, Selection range, std::wstring_view text);
