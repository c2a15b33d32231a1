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
    std::vector<TDiffRows::TRow> leftRows = std::move(left_.rows_);
    std::vector<TDiffRows::TRow> rightRows = std::move(right_.rows_);
    const std::size_t n = leftMarks_.size(), m = rightMarks_.size();
    std::vector<TDiffRows::TRow> outLeft, outRight;
    std::size_t fillers = 0;
    for (TMark mark : leftMarks_) fillers += mark == Removed;
    for (TMark mark : rightMarks_) fillers += mark == Removed;
    outLeft.reserve(std::max(n, m) + fillers);
    outRight.reserve(std::max(n, m) + fillers);
    auto put = [](std::vector<TDiffRows::TRow>& out, TDiffRows::TRow row, TDiffLineKind kind) {
      row.Kind = kind;
      out.push_back(row);
    };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      for (; i < n && leftMarks_[i] == Removed; ++i) {
        put(outLeft, leftRows[i], lkDeleted);
        put(outRight, TDiffRows::Filler(lkDeleted), lkDeleted);
      }
      for (; j < m && rightMarks_[j] == Removed; ++j) {
        put(outLeft, TDiffRows::Filler(lkInserted), lkInserted);
        put(outRight, rightRows[j], lkInserted);
      }
      if (i < n && leftMarks_[i] == Removed) continue;
      const bool hasLeft = i < n, hasRight = j < m;
      if (!hasLeft && !hasRight) break;
      // A kept line whose partner is missing (an output that does not fit the files) stands
      // opposite a filler, so both panes keep one length.
      const TDiffLineKind kind = hasLeft && leftMarks_[i] == Changed ? lkChanged : lkSame;
      put(outLeft, hasLeft ? leftRows[i++] : TDiffRows::Filler(kind), kind);
      put(outRight, hasRight ? rightRows[j++] : TDiffRows::Filler(kind), kind);
    }
    Finish(left_, std::move(outLeft));
    Finish(right_, std::move(outRight));
  }

 private:
  static void Finish(TDiffRows& pane, std::vector<TDiffRows::TRow> rows) {
    pane.rows_ = std::move(rows);
    pane.lineRows_.assign(static_cast<std::size_t>(pane.lineCount_), -1);
    for (std::size_t row = 0; row < pane.rows_.size(); ++row)
      if (pane.rows_[row].Line > 0)
        pane.lineRows_[static_cast<std::size_t>(pane.rows_[row].Line - 1)] =
            static_cast<std::int32_t>(row);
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
