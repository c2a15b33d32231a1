/*
 * Replays a diff report on two panes of numbered rows and checks that the result lines up. Both
 * files are loaded as rows, then each entry of the report marks a changed row or puts a filler
 * opposite an inserted or deleted line. The check walks the finished panes row by row against the
 * original texts. A separate quadratic table computes the smallest possible number of edits,
 * independent of the diff being tested.
 */
#include "DiffPanes.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "ssdiff/TextLines.h"

namespace ssdiff::testing {

namespace {

// Strips control characters as well as blanks. The unsigned comparison keeps bytes from 0x80 up,
// which could be negative as plain char and would be cut off.
std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Bytes outside A to Z stay as they are, so a keyword starting with \xC4 has to be passed with
// that same byte.
std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Decimal with an optional sign; -1 for anything else.
int ToNumber(std::string_view s) {
  std::string t = Trim(s);
  if (t.empty()) return -1;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return -1;
  long long value = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return -1;
    value = value * 10 + (t[i] - '0');
    // Checked after each digit, so value stays small enough for the next multiplication and for
    // the cast to int.
    if (value > 0x7fffffff) return -1;
  }
  return t[0] == '-' ? static_cast<int>(-value) : static_cast<int>(value);
}

std::string ExpandTabs(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') {
      out += "  ";
    } else {
      out += c;
    }
  }
  return out;
}

// The single blank has no number in front of it, so RowLineNumber gives -1; that is how fillers
// are told from lines.
TPaneRow FillerRow() { return {" ", lkSame}; }

// Inserts a filler at index, or appends one when the index is past the last row; returns the
// index the filler got.
std::size_t InsertFiller(TPane& pane, std::size_t index) {
  if (index >= pane.size()) {
    pane.push_back(FillerRow());
    return pane.size() - 1;
  }
  pane.insert(pane.begin() + static_cast<std::ptrdiff_t>(index), FillerRow());
  return index;
}

std::string_view LineOf(const std::vector<std::string_view>& lines, int number) {
  return lines[static_cast<std::size_t>(number - 1)];
}

}  // namespace

TPane LoadPane(std::string_view fileText) {
  TPane pane;
  int number = 0;
  for (std::string_view line : SplitLines(fileText)) {
    ++number;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, number <= 99999 ? "%-5d" : "%-6d", number);
    pane.push_back({prefix + ExpandTabs(line), lkSame});
  }
  return pane;
}

int RowLineNumber(std::string_view rowText) {
  const std::size_t blank = rowText.find(' ');
  if (blank == std::string_view::npos) return ToNumber(rowText);
  return ToNumber(rowText.substr(0, blank));
}

int FindRow(int n, const TPane& rows) {
  if (n < 1) return -1;
  for (std::size_t i = static_cast<std::size_t>(n - 1); i < rows.size(); ++i) {
    const int number = RowLineNumber(rows[i].Text);
    if (number == n) return static_cast<int>(i);
    if (number > n) return -1;
  }
  return -1;
}

// Entries must come in file order: the row found in one pane is used as the index in the other,
// which is right only once the fillers of all earlier entries are in place. The keywords are
// compared in lower case and with their colon, as in "change:".
TDiffPanes ApplyDiffOutput(std::string_view output, std::string_view leftText,
                           std::string_view rightText, const TPaneKeywords& keywords) {
  TDiffPanes panes{LoadPane(leftText), LoadPane(rightText), 0};
  const std::vector<std::string_view> lines = SplitLines(output);
  // The first two lines are the header with the file names.
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const std::string line = Trim(lines[k]);
    if (line.empty()) continue;
    const std::size_t blank = line.find(' ');
    const int number = blank == std::string::npos ? -1 : ToNumber(line.substr(0, blank));
    // This also drops the To: lines, whose first word is no number.
    if (number == -1) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon < blank) continue;
    const std::string keyword = LowerAscii(Trim(line.substr(blank, colon - blank + 1)));
    if (keyword == keywords.Change) {
      // Counted before the row is looked up, so an entry whose line is not found leaves the count
      // above the number of marked rows, and CheckPanesAlign reports it.
      ++panes.DiffCount;
      const int row = FindRow(number, panes.Left);
      if (row < 0) continue;
      panes.Left[row].Kind = lkChanged;
      if (static_cast<std::size_t>(row) < panes.Right.size()) panes.Right[row].Kind = lkChanged;
    } else if (keyword == keywords.Insert) {
      ++panes.DiffCount;
      const int row = FindRow(number, panes.Right);
      if (row < 0) continue;
      // For an insertion after the last left line the row is past the end of the left pane, and
      // the filler is appended there.
      const std::size_t at = InsertFiller(panes.Left, static_cast<std::size_t>(row));
      panes.Left[at].Kind = lkInserted;
      if (at < panes.Right.size()) panes.Right[at].Kind = lkInserted;
    } else if (keyword == keywords.Delete) {
      ++panes.DiffCount;
      const int row = FindRow(number, panes.Left);
      if (row < 0) continue;
      const std::size_t at = InsertFiller(panes.Right, static_cast<std::size_t>(row));
      panes.Right[at].Kind = lkDeleted;
      if (at < panes.Left.size()) panes.Left[at].Kind = lkDeleted;
    }
  }
  return panes;
}

// Returns an empty string when everything fits, otherwise a description of the first problem met.
std::string CheckPanesAlign(const TDiffPanes& panes, std::string_view leftText,
                            std::string_view rightText, const TDiffOptions& options) {
  const std::vector<std::string_view> left = SplitLines(leftText);
  const std::vector<std::string_view> right = SplitLines(rightText);
  if (panes.Left.size() != panes.Right.size()) {
    return "the panes have " + std::to_string(panes.Left.size()) + " and " +
           std::to_string(panes.Right.size()) + " rows";
  }
  int nextLeft = 1, nextRight = 1, marked = 0;
  for (std::size_t i = 0; i < panes.Left.size(); ++i) {
    const std::string where = "row " + std::to_string(i) + ": ";
    const TPaneRow& l = panes.Left[i];
    const TPaneRow& r = panes.Right[i];
    const int ln = RowLineNumber(l.Text), rn = RowLineNumber(r.Text);
    // The counter advances only for numbered rows, since a filler ends the condition early. Each
    // pane must therefore show its lines as 1, 2, 3 without gaps or repeats.
    if (ln != -1 && ln != nextLeft++)
      return where + "left line " + std::to_string(ln) + " out of order";
    if (ln == -1 && l.Text != " ") return where + "left row neither a line nor a filler";
    if (rn != -1 && rn != nextRight++)
      return where + "right line " + std::to_string(rn) + " out of order";
    if (rn == -1 && r.Text != " ") return where + "right row neither a line nor a filler";
    if (l.Kind != r.Kind) return where + "kinds differ";
    if (l.Kind != lkSame) ++marked;
    switch (l.Kind) {
      case lkSame:
        if (ln == -1 || rn == -1) return where + "unchanged row beside a filler";
        if (!LinesEqual(LineOf(left, ln), LineOf(right, rn), options)) {
          return where + "unchanged row with different lines";
        }
        break;
      case lkChanged:
        if (ln == -1 || rn == -1) return where + "changed row beside a filler";
        if (LinesEqual(LineOf(left, ln), LineOf(right, rn), options)) {
          return where + "changed row with equal lines";
        }
        break;
      case lkInserted:
        if (ln != -1 || rn == -1) return where + "inserted row without a filler on the left";
        break;
      case lkDeleted:
        if (ln == -1 || rn != -1) return where + "deleted row without a filler on the right";
        break;
      default:
        return where + "unexpected kind";
    }
  }
  // After the last line the counter is one past it; anything less means lines missing at the end.
  if (nextLeft != static_cast<int>(left.size()) + 1) return "the left pane lacks lines";
  if (nextRight != static_cast<int>(right.size()) + 1) return "the right pane lacks lines";
  if (marked != panes.DiffCount) {
    return std::to_string(panes.DiffCount) + " entries but " + std::to_string(marked) +
           " marked rows";
  }
  return {};
}

// A changed row stands for one deletion and one insertion. Reading the left pane is enough once
// the kinds of both panes agree.
std::size_t PaneEditCount(const TDiffPanes& panes) {
  std::size_t edits = 0;
  for (const TPaneRow& row : panes.Left) {
    if (row.Kind == lkChanged) edits += 2;
    if (row.Kind == lkInserted || row.Kind == lkDeleted) edits += 1;
  }
  return edits;
}

std::size_t MinimalEditCount(std::string_view leftText, std::string_view rightText,
                             const TDiffOptions& options) {
  // Lines become numbers first (equal under the options, equal number): the table below is
  // quadratic, so its inner loop should compare integers.
  std::unordered_map<std::string, int> numbers;
  auto numbered = [&](std::string_view text) {
    std::vector<int> ids;
    for (std::string_view line : SplitLines(text)) {
      std::string key;
      for (char c : line) {
        if (options.IgnoreBlanks && (c == ' ' || c == '\t')) continue;
        key += options.IgnoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      }
      // The map is shared by both texts, and emplace keeps the number of a key it already holds,
      // so equal lines get equal numbers on either side.
      ids.push_back(numbers.emplace(key, static_cast<int>(numbers.size())).first->second);
    }
    return ids;
  };
  const std::vector<int> a = numbered(leftText);
  const std::vector<int> b = numbered(rightText);
  // Two rows of the longest common subsequence table are enough: previous[j] is the length for the
  // first i - 1 lines of a and the first j of b. Column 0 stays zero.
  std::vector<std::size_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] =
          a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
    }
    std::swap(previous, current);
  }
  // After the last swap previous holds the finished row. Each line outside the common subsequence
  // is one edit: a b c against a x c share 2 lines, giving 3 + 3 - 4 = 2.
  return a.size() + b.size() - 2 * previous[b.size()];
}

}  // namespace ssdiff::testing
