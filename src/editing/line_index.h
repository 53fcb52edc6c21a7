// Where the lines of a text start, found in one pass over it, so that line
// numbers map to positions at once and positions to lines by a binary
// search, where the edit control walks its list of lines on every request.
#pragma once
#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

#include "editing/locked_document_text.h"

// Lines end at each LF, as in the edit control when it does not wrap; the CR
// before it belongs to the break, and so do both CRs of the control's soft
// break CR CR LF. A text has one line more than it has breaks.
class LineIndex {
 public:
  LineIndex() = default;
  explicit LineIndex(std::wstring_view text);

  int count() const { return static_cast<int>(starts_.size()); }
  int start(int line) const { return starts_[line]; }
  // The line that holds a position, a break counting to the line it ends;
  // positions past the end belong to the last line.
  int lineOf(int position) const;
  // A line of the text the index was made from, without its break.
  std::wstring_view line(std::wstring_view text, int line) const;

 private:
  std::vector<int> starts_;
};

// A control's text, read in place, with its lines. The document's index is
// made on the first use after a change of its text and kept, with where the
// control keeps the text, until the next change: a use then sends the
// control no message. Another control's index is made for each use. UI
// thread only.
class ControlLines {
 public:
  explicit ControlLines(HWND control);
  ControlLines(const ControlLines&) = delete;
  ControlLines& operator=(const ControlLines&) = delete;

  std::wstring_view text() const { return text_->text(); }
  const LineIndex& index() const { return *index_; }
  std::wstring_view line(int n) const { return index_->line(text(), n); }

 private:
  std::optional<LockedDocumentText> text_;
  LineIndex own_;
  const LineIndex* index_;
};

// The document's text changed: its next use reads the lines again.
void forgetDocumentLines();
