// Address space taken for a test's while, reserved and never committed: to
// show what the editor does when memory runs short. Header only.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "editing/window_memory.h"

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

// Takes the whole address space in pieces, then gives back every other one:
// plenty is free, but no free block is larger than two pieces.
class AddressSpaceInPieces {
 public:
  explicit AddressSpaceInPieces(SIZE_T piece) {
    while (void* block = VirtualAlloc(nullptr, piece, MEM_RESERVE, PAGE_NOACCESS)) blocks_.push_back(block);
    std::sort(blocks_.begin(), blocks_.end());
    for (size_t i = 0; i < blocks_.size(); i += 2) {
      VirtualFree(blocks_[i], 0, MEM_RELEASE);
      blocks_[i] = nullptr;
    }
  }
  ~AddressSpaceInPieces() {
    for (void* block : blocks_)
      if (block) VirtualFree(block, 0, MEM_RELEASE);
  }
  AddressSpaceInPieces(const AddressSpaceInPieces&) = delete;
  AddressSpaceInPieces& operator=(const AddressSpaceInPieces&) = delete;

 private:
  std::vector<void*> blocks_;
};
