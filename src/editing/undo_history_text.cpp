/*
 * Builds, compares and edits texts held as a list of pieces. Reading goes through Run, a borrowed
 * stretch of one piece in the form it is stored in; forEachRun hands these out in order, and
 * PieceWriter turns runs back into pieces. A replacement first copies the removed units and the
 * rewritten region into new lists, and only then alters pieces_. size_ must stay the sum of the
 * piece sizes, since the walks take their bounds from it. No stored piece is empty, and an empty
 * wide string is what marks a piece as narrow.
 */
#include "editing/undo_history_text.h"

#include <emmintrin.h>

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {

using Piece = UndoText::Piece;

constexpr size_t BLOCK = 8;  // units handled at once

__m128i load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }

// Whether every unit is below 0x100.
bool fitsInBytes(const wchar_t* units, size_t count) {
  // The high bytes of the whole blocks are gathered with OR and tested once. The mask leaves every
  // low byte zero, so the compare gives 0xFFFF only when every high byte is zero too; a single
  // 0x0100 clears a bit.
  const __m128i highByte = _mm_set1_epi16(static_cast<short>(0xFF00));
  __m128i high = _mm_setzero_si128();
  size_t i = 0;
  for (; i + BLOCK <= count; i += BLOCK) high = _mm_or_si128(high, _mm_and_si128(load(units + i), highByte));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xFFFF) return false;
  for (; i < count; ++i)
    if (units[i] > 0xFF) return false;
  return true;
}

// Units known to be below 0x100, one byte each.
void narrowInto(unsigned char* out, const wchar_t* units, size_t count) {
  size_t i = 0;
  // The pack saturates instead of cutting, so it is exact only for units already checked: 0x00E9
  // becomes 0xE9, but 0x0141 would become 0xFF. Up to fifteen last units are left to the plain
  // loop.
  for (; i + 2 * BLOCK <= count; i += 2 * BLOCK)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(load(units + i), load(units + i + BLOCK)));
  for (; i < count; ++i) out[i] = static_cast<unsigned char>(units[i]);
}

void widenInto(wchar_t* out, const unsigned char* bytes, size_t count) {
  size_t i = 0;
  for (; i + 2 * BLOCK <= count; i += 2 * BLOCK) {
    const __m128i block = load(bytes + i);
    // Interleaving with zeros puts each byte into the low half of a little-endian unit, so 0xE9
    // becomes 0x00E9. The first store takes the low eight bytes of the block, the second the high
    // eight.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + BLOCK), _mm_unpackhi_epi8(block, _mm_setzero_si128()));
  }
  for (; i < count; ++i) out[i] = bytes[i];
}

const unsigned char* bytesOf(const Piece& piece) { return reinterpret_cast<const unsigned char*>(piece.narrow.data()); }

// A stretch of units in one of the two forms.
struct Run {
  // The pointer that is set borrows its units, so a run must be used up before the storage behind
  // it changes.
  const unsigned char* narrow = nullptr;
  const wchar_t* wide = nullptr;
  size_t size = 0;

  Run first(size_t count) const { return {narrow, wide, count}; }
  Run after(size_t count) const {
    return {narrow ? narrow + count : nullptr, wide ? wide + count : nullptr, size - count};
  }
};

Run wideRun(std::wstring_view units) { return {nullptr, units.data(), units.size()}; }

Run runOf(const Piece& piece, size_t from, size_t count) {
  if (piece.wide.empty()) return {bytesOf(piece) + from, nullptr, count};
  return {nullptr, piece.wide.data() + from, count};
}

void appendWide(std::wstring& to, Run run) {
  if (run.wide) {
    to.append(run.wide, run.size);
    return;
  }
  const size_t at = to.size();
  to.resize(at + run.size);
  widenInto(to.data() + at, run.narrow, run.size);
}

Piece makePiece(Run run) {
  Piece piece;
  // Narrow units need no test. Wide ones are tested even when they come from a wide piece, so a
  // rewritten piece goes back to bytes once its last unit above 0xFF is gone.
  if (run.narrow) {
    piece.narrow.assign(reinterpret_cast<const char*>(run.narrow), run.size);
  } else if (fitsInBytes(run.wide, run.size)) {
    piece.narrow.resize(run.size);
    narrowInto(reinterpret_cast<unsigned char*>(piece.narrow.data()), run.wide, run.size);
  } else {
    piece.wide.assign(run.wide, run.size);
  }
  return piece;
}

// Cuts a text that comes in runs into pieces of about even size, none
// larger than UNDO_PIECE_UNITS, and none empty.
class PieceWriter {
 public:
  PieceWriter(std::vector<Piece>& pieces, size_t total) : pieces_(pieces) {
    // Both divisions round up: 4097 units need 2 pieces of 2049 units, which gives 2049 and 2048
    // instead of 4096 and 1. A total of zero skips the second division. The total must match what
    // is appended later, or the pieces come out uneven.
    const size_t count = (total + UNDO_PIECE_UNITS - 1) / UNDO_PIECE_UNITS;
    pieceUnits_ = count > 0 ? (total + count - 1) / count : 1;
    pieces_.reserve(pieces_.size() + count);
  }
  void append(Run run) {
    while (run.size > 0) {
      if (pending_.empty() && run.size >= pieceUnits_) {  // a whole piece, made straight from the run
        pieces_.push_back(makePiece(run.first(pieceUnits_)));
        run = run.after(pieceUnits_);
        continue;
      }
      // pending_ is flushed as soon as it is full, so there is room for at least one unit here and
      // the loop moves on.
      const size_t taken = std::min(run.size, pieceUnits_ - pending_.size());
      appendWide(pending_, run.first(taken));
      run = run.after(taken);
      if (pending_.size() == pieceUnits_) flush();
    }
  }
  // Once every run is in.
  void finish() {
    if (!pending_.empty()) flush();
  }

 private:
  void flush() {
    pieces_.push_back(makePiece(wideRun(pending_)));
    pending_.clear();
  }

  std::vector<Piece>& pieces_;
  size_t pieceUnits_ = 1;
  std::wstring pending_;  // the units of a piece begun from several runs
};

bool splitsPair(std::wstring_view text, size_t at) {
  return at > 0 && at < text.size() && joinsPair(text[at - 1], text[at]);
}

}  // namespace

UndoText::UndoText(std::wstring_view units) : size_(units.size()) {
  PieceWriter writer(pieces_, size_);
  writer.append(wideRun(units));
  writer.finish();
}

size_t UndoText::bytes() const {
  size_t bytes = pieces_.capacity() * sizeof(Piece);
  for (const Piece& piece : pieces_) bytes += piece.narrow.capacity() + piece.wide.capacity() * sizeof(wchar_t);
  return bytes;
}

// Walks from the front. A position on a border belongs to the piece that starts there, and
// position size_ gives piece == pieces_.size() with start == size_, an index that must not be
// read.
UndoText::Place UndoText::placeOf(size_t position) const {
  Place place;
  for (; place.piece < pieces_.size(); ++place.piece) {
    const size_t size = pieces_[place.piece].size();
    if (position < place.start + size) break;
    place.start += size;
  }
  return place;
}

wchar_t UndoText::unitAt(size_t position) const {
  const Place place = placeOf(position);
  const Piece& piece = pieces_[place.piece];
  const size_t offset = position - place.start;
  return piece.wide.empty() ? bytesOf(piece)[offset] : piece.wide[offset];
}

bool UndoText::splitsPair(size_t at) const { return at > 0 && at < size_ && joinsPair(unitAt(at - 1), unitAt(at)); }

template <class Visit>
void UndoText::forEachRun(size_t start, size_t count, Visit visit) const {
  const Place place = placeOf(start);
  size_t offset = start - place.start;
  // Only count ends this loop, so start + count must not pass size_. With a count of zero no piece
  // is read, which lets start be size_ itself.
  for (size_t i = place.piece; count > 0; ++i) {
    const size_t taken = std::min(pieces_[i].size() - offset, count);
    visit(runOf(pieces_[i], offset, taken));
    count -= taken;
    offset = 0;
  }
}

std::wstring UndoText::units(size_t start, size_t count) const {
  std::wstring units;
  units.reserve(count);
  forEachRun(start, count, [&](Run run) { appendWide(units, run); });
  return units;
}

// As sharedEnds, piece by piece; the cuts are moved off pairs the same way.
SharedEnds UndoText::sharedEndsWith(std::wstring_view other) const {
  SharedEnds ends;
  const size_t limit = std::min(size_, other.size());
  for (const Piece& piece : pieces_) {
    const wchar_t* at = other.data() + ends.prefix;
    const size_t count = std::min(piece.size(), limit - ends.prefix);
    const size_t same =
        piece.wide.empty() ? sharedStart(bytesOf(piece), at, count) : sharedStart(piece.wide.data(), at, count);
    ends.prefix += same;
    if (same < piece.size()) break;
  }
  // One step back puts the whole pair into the differing part. The :: reaches the two-argument
  // function, which the member of the same name hides here.
  if (splitsPair(ends.prefix) || ::splitsPair(other, ends.prefix)) --ends.prefix;
  // The suffix gets only what the prefix left, or the two could overlap: for "aba" against "ababa"
  // the prefix takes 3, the suffix limit is 0, and the difference is the inserted "ba".
  const size_t suffixLimit = limit - ends.prefix;
  for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece) {
    // The suffix is compared backwards, so both pointers stand just past the units to compare.
    const wchar_t* at = other.data() + other.size() - ends.suffix;
    const size_t count = std::min(piece->size(), suffixLimit - ends.suffix);
    const size_t same = piece->wide.empty() ? sharedEnd(bytesOf(*piece) + piece->size(), at, count)
                                            : sharedEnd(piece->wide.data() + piece->size(), at, count);
    ends.suffix += same;
    if (same < piece->size()) break;
  }
  if (splitsPair(size_ - ends.suffix) || ::splitsPair(other, other.size() - ends.suffix)) --ends.suffix;
  return ends;
}

// The pieces from the one that holds the first replaced unit to the one that
// holds the first unit kept after them are written anew; the others stay.
template <class Middle>
UndoText UndoText::replaceWith(SharedEnds ends, const Middle& middle) {
  const size_t end = size_ - ends.suffix;
  const Place first = placeOf(ends.prefix), last = placeOf(end);
  // With three pieces of 3000, prefix 3500 and suffix 5000, end is 4000: only the middle piece is
  // rewritten, from 500 kept units, the new middle and 2000 kept units. When end is size_ there is
  // no piece after it, hence the two bounds checks.
  const size_t stop = std::min(last.piece + 1, pieces_.size());
  const size_t regionEnd = last.piece < pieces_.size() ? last.start + pieces_[last.piece].size() : size_;

  // Must be filled before pieces_ changes, because the runs point into it. Putting lost back with
  // the same ends restores the earlier text, since neither the prefix nor the suffix has changed.
  UndoText lost;
  lost.size_ = end - ends.prefix;
  PieceWriter lostWriter(lost.pieces_, lost.size_);
  forEachRun(ends.prefix, lost.size_, [&](Run run) { lostWriter.append(run); });
  lostWriter.finish();

  std::vector<Piece> region;
  PieceWriter writer(region, ends.prefix - first.start + middle.size() + regionEnd - end);
  auto append = [&](Run run) { writer.append(run); };
  forEachRun(first.start, ends.prefix - first.start, append);
  // A compact middle passes on its own runs, so it is never widened as a whole.
  if constexpr (std::is_same_v<Middle, UndoText>)
    middle.forEachRun(0, middle.size(), append);
  else
    writer.append(wideRun(middle));
  forEachRun(end, regionEnd - end, append);
  writer.finish();

  // The region is complete by now, so the old pieces can go. Both calls use first.piece, which the
  // erase leaves valid as the place to insert.
  pieces_.erase(pieces_.begin() + first.piece, pieces_.begin() + stop);
  pieces_.insert(pieces_.begin() + first.piece, std::make_move_iterator(region.begin()),
                 std::make_move_iterator(region.end()));
  size_ = size_ - lost.size_ + middle.size();
  return lost;
}

UndoText UndoText::replace(SharedEnds ends, std::wstring_view middle) { return replaceWith(ends, middle); }
UndoText UndoText::replace(SharedEnds ends, const UndoText& middle) { return replaceWith(ends, middle); }
