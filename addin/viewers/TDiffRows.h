#pragma once
// The rows of one pane of a difference window. A row is a line of the file (its 1-based number and
// its text, tabs expanded to two blanks) or a filler that stands opposite a line the other pane
// alone has; each row has a kind. The number and the text are kept apart, so a row's number is
// never read back from its text; the number prefix ("%-5d", "%-6d" past row index 99999) is made
// only for display and the clipboard.
//
// The pane keeps the file's text once and a small record per row: a file of a million lines costs
// its size and about 24 bytes a line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  void LoadText(std::string text);
  // LoadText of the file's content; raises EQRVException when the file cannot be read.
  void LoadFile(const std::string& fileName);

  int Count() const { return static_cast<int>(rows_.size()); }
  // The number of file lines (rows that are not fillers).
  int LineCount() const { return lineCount_; }
  // 0 for a filler.
  int LineNumber(int row) const { return rows_[static_cast<std::size_t>(row)].Line; }
  bool IsFiller(int row) const { return LineNumber(row) == 0; }
  // The line's text with tabs expanded; empty for a filler.
  std::string_view LineText(int row) const;
  TDiffLineKind Kind(int row) const { return rows_[static_cast<std::size_t>(row)].Kind; }
  void SetKind(int row, TDiffLineKind kind) { rows_[static_cast<std::size_t>(row)].Kind = kind; }
  // Replaces the row's text (tabs expanded); its number and kind stay. The new text is appended to
  // the expanded storage, so a row changed many times keeps its older texts until the next load.
  void SetRowText(int row, std::string_view text);
  // The number as displayed: "%-5d" for row indexes up to 99999, "%-6d" beyond (the index the
  // line has in its own file); a single blank for a filler.
  std::string NumberPrefix(int row) const;
  // NumberPrefix followed by the line text: what Ctrl+C copies and the search looks through.
  std::string RowText(int row) const;

  // The row that shows a line number; -1 when no row does.
  int FindRow(int lineNumber) const;

  // Every tab becomes two blanks.
  static std::string ExpandTabs(std::string_view text);

 private:
  friend class TDiffPaneBuilder;
  struct TRow {
    std::uint64_t Offset = 0;  // into text_, or into expanded_ when Expanded
    std::uint32_t Length = 0;
    std::int32_t Line = 0;  // 0: a filler
    TDiffLineKind Kind = lkSame;
    bool Expanded = false;
  };
  static TRow Filler(TDiffLineKind kind) { return TRow{0, 0, 0, kind, false}; }

  std::string text_;      // the file as read
  std::string expanded_;  // the lines that held tabs, expanded
  std::vector<TRow> rows_;
  // Where the row of each line is (index line - 1); empty while rows are only file rows in order.
  std::vector<std::int32_t> lineRows_;
  int lineCount_ = 0;
};

}  // namespace qrv
