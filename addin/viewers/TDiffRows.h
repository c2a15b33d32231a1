#pragma once
// The rows of one pane of a difference window. A row is a line of the file (its 1-based number and
// its text, tabs expanded to two blanks) or a filler that stands opposite a line the other pane
// alone has; each row has a kind. The number and the text are kept apart, so a row's number is
// never read back from its text; the number prefix ("%-5d", "%-6d" past row index 99999) is made
// only for display and the clipboard.
//
// The pane keeps the file's text once, where each line starts, and per row its line number and
// kind: a file of a million lines costs its size and about 17 bytes a line, in large-block memory
// (few page faults to fill). Lines with tabs keep their expanded text beside.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/LargeMemory.h"

namespace qrv {

// Values fixed: the merge window and the drawing test them.
enum TDiffLineKind : std::uint8_t {
  lkDeleted = 0,   // left line missing on the right, or the filler opposite it
  lkChanged = 1,   // line changed between the files
  lkInserted = 2,  // right line missing on the left, or the filler opposite it
  lkSame = 3,      // unchanged line
  lkConflict = 4,  // unresolved conflict (merge window)
};

class TDiffRows {
 public:
  // One file row per line of the text (a line ends at CR LF, LF or a lone CR; a break at the very
  // end adds no empty line), kind lkSame. Replaces what the pane held.
  void LoadText(std::string_view text);
  // LoadText of the file's content; raises EQRVException when the file cannot be read.
  void LoadFile(const std::string& fileName);

  int Count() const { return rowLines_.empty() ? lineCount_ : static_cast<int>(rowLines_.size()); }
  // The number of file lines (rows that are not fillers).
  int LineCount() const { return lineCount_; }
  // 0 for a filler.
  int LineNumber(int row) const {
    return rowLines_.empty() ? row + 1 : rowLines_[static_cast<std::size_t>(row)];
  }
  bool IsFiller(int row) const { return LineNumber(row) == 0; }
  // The line's text with tabs expanded; empty for a filler.
  std::string_view LineText(int row) const;
  TDiffLineKind Kind(int row) const {
    return kinds_.empty() ? lkSame : kinds_[static_cast<std::size_t>(row)];
  }
  void SetKind(int row, TDiffLineKind kind);
  // Replaces the row's text (tabs expanded); its number and kind stay. The new text is appended to
  // the expanded storage, so a row changed many times keeps its older texts until the next load.
  void SetRowText(int row, std::string_view text);
  // The number as displayed: "%-5d" for row indexes up to 99999, "%-6d" beyond (the index the
  // line has in its own file); a single blank for a filler.
  std::string NumberPrefix(int row) const;
  // NumberPrefix followed by the line text: what Ctrl+C copies and the search looks through.
  std::string RowText(int row) const;
  // The length of the longest row text (at least; a replaced text counts as well).
  std::size_t LongestText() const { return longest_; }

  // The row that shows a line number; -1 when no row does. The first call after a layout makes a
  // table of every line's row.
  int FindRow(int lineNumber) const;

  // Every tab becomes two blanks.
  static std::string ExpandTabs(std::string_view text);

 private:
  friend class TDiffPaneBuilder;
  template <class T>
  using TLargeVector = std::vector<T, win::TLargeAllocator<T>>;
  // A piece of expanded_.
  struct TPiece {
    std::uint64_t Offset = 0;
    std::uint64_t Length = 0;
  };

  void TakeText(win::TLargeText text);
  void Split();
  // The line's text as read, its line break cut off (1-based).
  std::string_view RawLine(int line) const;
  TPiece Expand(std::string_view text);

  win::TLargeText text_;                // the file as read
  TLargeVector<std::uint64_t> starts_;  // where each line starts, then the text's end
  std::string expanded_;                // lines that held tabs and replaced texts, expanded
  std::vector<std::pair<std::int32_t, TPiece>> tabLines_;  // by line number, ascending
  std::unordered_map<std::int32_t, TPiece> rowTexts_;      // SetRowText, by row
  TLargeVector<std::int32_t> rowLines_;  // each row's line (0: filler); empty: row i is line i+1
  TLargeVector<TDiffLineKind> kinds_;    // empty: every row lkSame
  // Where the row of each line is (index line - 1), made by the first FindRow after a layout;
  // empty while rows are only file rows in order.
  mutable TLargeVector<std::int32_t> lineRows_;
  int lineCount_ = 0;
  std::size_t longest_ = 0;
};

}  // namespace qrv
