// The texts the undo history keeps, held compact: in pieces of a few
// thousand units, each stored as one byte a unit when all of its units are
// below 0x100 (ASCII and Latin-1, most of most documents), else as UTF-16.
// A character outside that range costs only its own piece twice the bytes,
// and an edit rewrites only the pieces it touches.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editing/text_difference.h"

// The most units a piece holds.
constexpr size_t UNDO_PIECE_UNITS = 4096;

class UndoText {
 public:
  UndoText() = default;
  explicit UndoText(std::wstring_view units);

  size_t size() const { return size_; }
  // The memory the text takes, its pieces and their list.
  size_t bytes() const;
  // The units [start, start + count) as UTF-16.
  std::wstring units(size_t start, size_t count) const;
  std::wstring units() const { return units(0, size_); }

  // What sharedEnds finds between this text and other.
  SharedEnds sharedEndsWith(std::wstring_view other) const;
  // Puts middle in place of the units [ends.prefix, size - ends.suffix) and
  // gives back the units it replaced.
  UndoText replace(SharedEnds ends, std::wstring_view middle);
  UndoText replace(SharedEnds ends, const UndoText& middle);

  // One piece: exactly one of the two strings holds its units.
  struct Piece {
    std::string narrow;  // each char a unit below 0x100
    std::wstring wide;
    size_t size() const { return narrow.size() + wide.size(); }
  };

 private:
  template <class Middle>
  UndoText replaceWith(SharedEnds ends, const Middle& middle);
  // The first piece that holds units at or after position, and where it starts.
  struct Place {
    size_t piece = 0;
    size_t start = 0;
  };
  Place placeOf(size_t position) const;
  wchar_t unitAt(size_t position) const;
  bool splitsPair(size_t at) const;
  template <class Visit>
  void forEachRun(size_t start, size_t count, Visit visit) const;

  std::vector<Piece> pieces_;
  size_t size_ = 0;
};
