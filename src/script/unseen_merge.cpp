#include "script/unseen_merge.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "editing/text_difference.h"
#include "script/script_text.h"
#include "script/text_alignment.h"
#include "script/unseen_characters.h"

namespace {

// Bounds of the comparisons: far beyond what a script's edit of a document
// needs, short of holding the editor. A write they cannot place is refused.
constexpr int MAX_EDITS = 1000;
constexpr size_t MAX_STEPS = 20'000'000;

// A character scripts cannot see: where it lies in the real text and where
// its image lies in the text the script was given.
struct Cell {
  size_t realStart, realLength;
  size_t imageStart, imageLength;
};

// The real text as scripts see it, with its unseen characters.
struct Image {
  std::wstring text;
  std::vector<Cell> cells;
};

std::wstring imageOf(std::wstring_view character) {
  const std::optional<std::string> bytes = scriptBytes(character.data(), character.size());
  const std::wstring back = bytes ? wideFromScript(bytes->data(), bytes->size()) : std::wstring();
  return back.empty() ? std::wstring(L"?") : back;
}

Image imageOf(std::wstring_view real, const std::vector<UnitRange>& unseen) {
  Image image;
  size_t at = 0;
  for (const UnitRange& range : unseen) {
    image.text.append(real.substr(at, range.start - at));
    for (size_t i = range.start; i < static_cast<size_t>(range.end);) {
      const size_t length = IS_HIGH_SURROGATE(real[i]) && i + 1 < static_cast<size_t>(range.end) ? 2 : 1;
      const std::wstring seen = imageOf(real.substr(i, length));
      image.cells.push_back({i, length, image.text.size(), seen.size()});
      image.text += seen;
      i += length;
    }
    at = range.end;
  }
  image.text.append(real.substr(at));
  return image;
}

bool touchesCell(const Image& image, size_t from, size_t to) {
  return std::any_of(image.cells.begin(), image.cells.end(), [&](const Cell& cell) {
    return cell.imageStart < to && from < cell.imageStart + cell.imageLength;
  });
}

// Lines end after their line feed.
std::vector<std::wstring_view> linesOf(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t feed = text.find(L'\n', start);
    const size_t end = feed == std::wstring_view::npos ? text.size() : feed + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::uint64_t hashOf(std::wstring_view line) {
  std::uint64_t hash = 1469598103934665603ull;
  for (wchar_t unit : line) hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
  return hash;
}

// Aligns a and b, two pieces at aOffset and bOffset of the texts compared,
// into runs: first line by line, then unit by unit within the lines that
// differ where an unseen character lies there.
class Aligner {
 public:
  Aligner(const Image& image, std::wstring_view written) : image_(image), written_(written) {}

  std::vector<SharedRun> align(size_t aOffset, size_t aLength, size_t bOffset, size_t bLength) {
    const std::wstring_view a = std::wstring_view(image_.text).substr(aOffset, aLength);
    const std::wstring_view b = written_.substr(bOffset, bLength);
    alignLines(a, aOffset, b, bOffset);
    return std::move(runs_);
  }

 private:
  void alignLines(std::wstring_view a, size_t aOffset, std::wstring_view b, size_t bOffset) {
    const std::vector<std::wstring_view> aLines = linesOf(a), bLines = linesOf(b);
    std::vector<std::uint64_t> aHashes, bHashes;
    for (std::wstring_view line : aLines) aHashes.push_back(hashOf(line));
    for (std::wstring_view line : bLines) bHashes.push_back(hashOf(line));
    const auto same = [&](size_t i, size_t j) { return aHashes[i] == bHashes[j] && aLines[i] == bLines[j]; };
    std::optional<std::vector<SharedRun>> lineRuns = sharedRuns(aLines.size(), bLines.size(), same, MAX_EDITS, MAX_STEPS);
    if (!lineRuns && aLines.size() == bLines.size()) {
      // Many lines changed, none added or removed: line i is still line i,
      // and each line that changed is compared on its own.
      lineRuns.emplace();
      for (size_t i = 0; i < aLines.size(); ++i) lineRuns->push_back({i, i, same(i, i) ? size_t{1} : 0});
    }
    if (!lineRuns) {
      alignUnits(aOffset, a.size(), bOffset, b.size());
      return;
    }
    // Unit offsets of the lines.
    std::vector<size_t> aStarts{0}, bStarts{0};
    for (std::wstring_view line : aLines) aStarts.push_back(aStarts.back() + line.size());
    for (std::wstring_view line : bLines) bStarts.push_back(bStarts.back() + line.size());
    size_t aLine = 0, bLine = 0;
    const auto gapUntil = [&](size_t aEnd, size_t bEnd) {
      alignUnits(aOffset + aStarts[aLine], aStarts[aEnd] - aStarts[aLine], bOffset + bStarts[bLine],
                 bStarts[bEnd] - bStarts[bLine]);
    };
    for (const SharedRun& run : *lineRuns) {
      gapUntil(run.aStart, run.bStart);
      aLine = run.aStart + run.length;
      bLine = run.bStart + run.length;
      if (run.length > 0)
        runs_.push_back({aOffset + aStarts[run.aStart], bOffset + bStarts[run.bStart],
                         aStarts[aLine] - aStarts[run.aStart]});
    }
    gapUntil(aLines.size(), bLines.size());
  }

  // Where no unseen character lies, how the units pair up does not matter.
  void alignUnits(size_t aOffset, size_t aLength, size_t bOffset, size_t bLength) {
    if (aLength == 0 || bLength == 0 || !touchesCell(image_, aOffset, aOffset + aLength)) return;
    const auto same = [&](size_t i, size_t j) { return image_.text[aOffset + i] == written_[bOffset + j]; };
    const std::optional<std::vector<SharedRun>> units = sharedRuns(aLength, bLength, same, MAX_EDITS, MAX_STEPS);
    if (!units) return;
    for (const SharedRun& run : *units) runs_.push_back({aOffset + run.aStart, bOffset + run.bStart, run.length});
  }

  const Image& image_;
  std::wstring_view written_;
  std::vector<SharedRun> runs_;
};

// The runs image and written share, in order: their shared ends, and between
// them what the aligner finds where an unseen character lies.
std::vector<SharedRun> sharedParts(const Image& image, std::wstring_view written) {
  const SharedEnds ends = sharedEnds(image.text, written);
  std::vector<SharedRun> runs{{0, 0, ends.prefix}};
  const size_t aMiddle = image.text.size() - ends.prefix - ends.suffix;
  const size_t bMiddle = written.size() - ends.prefix - ends.suffix;
  if (touchesCell(image, ends.prefix, ends.prefix + aMiddle)) {
    const std::vector<SharedRun> middle = Aligner(image, written).align(ends.prefix, aMiddle, ends.prefix, bMiddle);
    runs.insert(runs.end(), middle.begin(), middle.end());
  }
  runs.push_back({image.text.size() - ends.suffix, written.size() - ends.suffix, ends.suffix});
  return runs;
}

// Where in written the cell's image stands whole within one shared run.
std::optional<size_t> keptAt(const Cell& cell, const std::vector<SharedRun>& runs) {
  auto after = std::upper_bound(runs.begin(), runs.end(), cell.imageStart,
                                [](size_t at, const SharedRun& run) { return at < run.aStart; });
  if (after == runs.begin()) return std::nullopt;
  const SharedRun& run = *std::prev(after);
  if (cell.imageStart + cell.imageLength > run.aStart + run.length) return std::nullopt;
  return run.bStart + (cell.imageStart - run.aStart);
}

}  // namespace

std::expected<std::wstring, std::string> mergeOverUnseen(std::wstring_view real, std::wstring_view written) {
  const std::vector<UnitRange> unseen = unseenRanges(real.data(), real.size());
  if (unseen.empty()) return std::wstring(written);
  const Image image = imageOf(real, unseen);
  const std::vector<SharedRun> runs = sharedParts(image, written);
  std::wstring merged;
  std::vector<UnitRange> replaced;
  size_t at = 0;
  for (const Cell& cell : image.cells) {
    const std::optional<size_t> kept = keptAt(cell, runs);
    if (!kept) {
      replaced.push_back({static_cast<int>(cell.realStart), static_cast<int>(cell.realStart + cell.realLength)});
      continue;
    }
    merged.append(written.substr(at, *kept - at));
    merged.append(real.substr(cell.realStart, cell.realLength));
    at = *kept + cell.imageLength;
  }
  if (!replaced.empty()) return std::unexpected(unseenRefusal(real, replaced));
  merged.append(written.substr(at));
  return merged;
}
