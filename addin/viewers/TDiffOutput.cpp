#include "addin/viewers/TDiffOutput.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace qrv {

namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

std::string LowerAscii(std::string_view s) {
  std::string result(s);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

}  // namespace

TDiffKeywords TDiffKeywords::Make(std::string_view change, std::string_view insert,
                                  std::string_view remove) {
  auto word = [](std::string_view w) {
    std::string result = LowerAscii(TrimView(w));
    if (result.empty() || result.back() != ':') result += ':';
    return result;
  };
  return {word(change), word(insert), word(remove)};
}

TDiffEntry ParseDiffLine(std::string_view line, const TDiffKeywords& keywords) {
  TDiffEntry entry;
  const std::size_t blank = line.find(' ');
  const std::string_view number = TrimView(line.substr(0, blank));
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size()) return entry;
  entry.Line = value;
  if (blank == std::string_view::npos) return entry;
  std::string_view rest = line.substr(blank);
  const std::size_t colon = rest.find(':');
  if (colon != std::string_view::npos) rest = rest.substr(0, colon + 1);
  const std::string keyword = LowerAscii(TrimView(rest));
  if (keyword == keywords.Change)
    entry.Kind = lkChanged;
  else if (keyword == keywords.Insert)
    entry.Kind = lkInserted;
  else if (keyword == keywords.Delete)
    entry.Kind = lkDeleted;
  return entry;
}

// Lays the two panes out from what the entries marked. The lines no entry removes from either side
// ("kept") stand beside each other in order, a changed left line beside its right counterpart;
// between two such pairs come the deleted left lines (each opposite a filler), then the inserted
// right lines (each opposite a filler). This is the layout that applying SS.EXE's entries one by
// one in its order gives, but it does not depend on the order of the entries, and it costs one
// pass over the rows.
class TDiffPaneBuilder {
 public:
  enum TMark : std::uint8_t { Kept, Changed, Removed };

  TDiffPaneBuilder(TDiffRows& left, TDiffRows& right)
      : left_(left),
        right_(right),
        leftMarks_(static_cast<std::size_t>(left.LineCount()), Kept),
        rightMarks_(static_cast<std::size_t>(right.LineCount()), Kept) {}

  // Marks a line by its number; false when the pane has no such line.
  bool Mark(bool leftPane, int line, TMark mark) {
    std::vector<TMark>& marks = leftPane ? leftMarks_ : rightMarks_;
    if (line < 1 || static_cast<std::size_t>(line) > marks.size()) return false;
    TMark& current = marks[static_cast<std::size_t>(line - 1)];
    if (current != Removed) current = mark;  // a removed line stays removed
    return true;
  }

  void Build() {
    const std::size_t n = leftMarks_.size(), m = rightMarks_.size();
    // Every removed line has a row of its own; the others stand in pairs, the longer side's
    // unpaired lines (an output that does not fit the files) opposite fillers.
    std::size_t leftRemoved = 0, rightRemoved = 0;
    for (TMark mark : leftMarks_) leftRemoved += mark == Removed;
    for (TMark mark : rightMarks_) rightRemoved += mark == Removed;
    const std::size_t count =
        leftRemoved + rightRemoved + std::max(n - leftRemoved, m - rightRemoved);
    TDiffRows::TLargeVector<std::int32_t> leftLines, rightLines;
    TDiffRows::TLargeVector<TDiffLineKind> leftKinds, rightKinds;
    leftLines.reserve(count);
    rightLines.reserve(count);
    leftKinds.reserve(count);
    rightKinds.reserve(count);
    auto put = [&](std::size_t leftLine, std::size_t rightLine, TDiffLineKind kind) {
      leftLines.push_back(static_cast<std::int32_t>(leftLine));
      rightLines.push_back(static_cast<std::int32_t>(rightLine));
      leftKinds.push_back(kind);
      rightKinds.push_back(kind);
    };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      for (; i < n && leftMarks_[i] == Removed; ++i) put(i + 1, 0, lkDeleted);
      for (; j < m && rightMarks_[j] == Removed; ++j) put(0, j + 1, lkInserted);
      if (i < n && leftMarks_[i] == Removed) continue;
      const bool hasLeft = i < n, hasRight = j < m;
      if (!hasLeft && !hasRight) break;
      // A kept line whose partner is missing (an output that does not fit the files) stands
      // opposite a filler, so both panes keep one length.
      const TDiffLineKind kind = hasLeft && leftMarks_[i] == Changed ? lkChanged : lkSame;
      put(hasLeft ? ++i : 0, hasRight ? ++j : 0, kind);
    }
    Finish(left_, std::move(leftLines), std::move(leftKinds));
    Finish(right_, std::move(rightLines), std::move(rightKinds));
  }

 private:
  // The pane takes its rows; they are laid out from its lines in order, so a replaced row text
  // (kept by row) moves with its line.
  static void Finish(TDiffRows& pane, TDiffRows::TLargeVector<std::int32_t> lines,
                     TDiffRows::TLargeVector<TDiffLineKind> kinds) {
    const bool inOrder = pane.rowLines_.empty();
    std::vector<std::pair<std::int32_t, TDiffRows::TPiece>> replaced;
    for (const auto& [row, piece] : pane.rowTexts_) {
      const int line = inOrder ? row + 1 : pane.LineNumber(row);
      if (line > 0) replaced.emplace_back(line, piece);
    }
    pane.rowLines_ = std::move(lines);
    pane.kinds_ = std::move(kinds);
    pane.lineRows_.clear();
    pane.lineRows_.shrink_to_fit();
    pane.rowTexts_.clear();
    for (const auto& [line, piece] : replaced) pane.rowTexts_[pane.FindRow(line)] = piece;
  }

  TDiffRows& left_;
  TDiffRows& right_;
  std::vector<TMark> leftMarks_, rightMarks_;
};

int ApplyDiffOutput(std::string_view output, const TDiffKeywords& keywords, TDiffRows& left,
                    TDiffRows& right, int* Misfits) {
  TDiffPaneBuilder builder(left, right);
  int count = 0, misfits = 0;
  int headerLines = 2;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = start;
    while (end < output.size() && output[end] != '\r' && output[end] != '\n') ++end;
    const std::string_view raw = output.substr(start, end - start);
    if (end < output.size() && output[end] == '\r') ++end;
    if (end < output.size() && output[end] == '\n') ++end;
    start = end;
    if (headerLines > 0) {
      --headerLines;
      continue;
    }
    const std::string_view line = TrimView(raw);
    if (line.empty()) continue;
    const TDiffEntry entry = ParseDiffLine(line, keywords);
    if (entry.Line == -1 || entry.Kind == lkSame) continue;
    ++count;
    const bool fits =
        entry.Kind == lkChanged
            ? builder.Mark(true, entry.Line, TDiffPaneBuilder::Changed)
            : builder.Mark(entry.Kind == lkDeleted, entry.Line, TDiffPaneBuilder::Removed);
    misfits += !fits;
  }
  builder.Build();
  if (Misfits) *Misfits = misfits;
  return count;
}

}  // namespace qrv
