#include "ssdiff/LineDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "LineTable.h"
#include "MyersDiff.h"
#include "ssdiff/TextLines.h"

namespace ssdiff {

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline unsigned char Fold(char c, bool ignoreCase) {
  const auto u = static_cast<unsigned char>(c);
  return ignoreCase && u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

// How often each line occurs on one side, by id; counting stops at the largest value.
std::vector<std::uint16_t> Occurrences(const std::vector<std::uint32_t>& ids,
                                       std::size_t distinct) {
  std::vector<std::uint16_t> count(distinct, 0);
  for (std::uint32_t id : ids) {
    if (count[id] != UINT16_MAX) ++count[id];
  }
  return count;
}

// Keeps, in place and in order, the ids of the lines the other side has too, and marks the others
// changed: a line the other side lacks is changed whatever the alignment, and leaving it out keeps
// the search small when many lines are new. Returns how many were kept; `crowded` counts those
// that occur on the other side more than crowdedAt times.
std::size_t KeepShared(std::vector<std::uint32_t>& ids,
                       const std::vector<std::uint16_t>& onOtherSide, char* changed,
                       std::uint32_t crowdedAt, std::size_t& crowded) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::uint16_t count = onOtherSide[ids[i]];
    if (count != 0) {
      ids[kept++] = ids[i];
      crowded += count > crowdedAt;
    } else {
      changed[i] = 1;
    }
  }
  ids.resize(kept);
  return kept;
}

// The k-th kept line of a side is the k-th line KeepShared left unmarked.
void MarkKept(const std::vector<char>& keptChanged, char* changed, std::size_t count) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!changed[i]) changed[i] = keptChanged[k++];
  }
}

// Where most lines that are left match many lines on the other side (a file of a few lines in
// any order), a search for the best alignment is long and its result means little: the
// comparison may hurry (see TMyersDiff) after a while, still far beyond what similar files need
// (a few diagonals a line). Otherwise it never does, and the result stays what it always was.
long long WorkBudget(std::size_t kept, std::size_t crowded) {
  if (crowded * 2 <= kept) return 0;
  return std::max<long long>(1LL << 22, 8LL * static_cast<long long>(kept));
}

// Sets changedLeft and changedRight for the lines [head, head + n) and [head, head + m) that are
// not part of the common subsequence found.
template <class Lines>
void MarkChanges(const Lines& left, std::size_t n, const Lines& right, std::size_t m,
                 std::size_t head, const TDiffOptions& options, char* changedLeft,
                 char* changedRight) {
  std::vector<std::uint32_t> a(n), b(m);
  std::size_t distinct = 0;
  {
    detail::TLineTable table(options, std::max(n, m));
    table.AddAll(left, head, n, a.data());
    table.AddAll(right, head, m, b.data());
    distinct = table.Size();
  }  // the table's memory goes back before the search takes its own
  std::size_t kept = 0, crowded = 0;
  {
    const std::vector<std::uint16_t> inA = Occurrences(a, distinct);
    const std::vector<std::uint16_t> inB = Occurrences(b, distinct);
    const auto crowdedAt = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(n + m)));
    kept += KeepShared(a, inB, changedLeft, crowdedAt, crowded);
    kept += KeepShared(b, inA, changedRight, crowdedAt, crowded);
  }
  std::vector<char> changedA(a.size(), 0), changedB(b.size(), 0);
  detail::TMyersDiff myers(a.data(), static_cast<int>(a.size()), b.data(),
                           static_cast<int>(b.size()), options.Minimal, 0,
                           WorkBudget(kept, crowded));
  myers.MarkChanges(changedA.data(), changedB.data());
  MarkKept(changedA, changedLeft, n);
  MarkKept(changedB, changedRight, m);
}

// How many lines from `from` on are unchanged.
std::size_t UnchangedRun(const std::vector<char>& changed, std::size_t from) {
  if (from == changed.size()) return 0;
  const void* next = std::memchr(changed.data() + from, 1, changed.size() - from);
  return next ? static_cast<std::size_t>(static_cast<const char*>(next) - changed.data()) - from
              : changed.size() - from;
}

template <class Lines>
std::vector<TDiffHunk> Diff(const Lines& left, const Lines& right, const TDiffOptions& options) {
  if (left.size() >= INT32_MAX / 2 || right.size() >= INT32_MAX / 2) {
    throw std::length_error("too many lines to compare");
  }
  // Equal ends cost a sequential scan only; most edited files differ in a small middle part.
  std::size_t head = 0;
  while (head < left.size() && head < right.size() &&
         LinesEqual(left[head], right[head], options)) {
    ++head;
  }
  std::size_t tail = 0;
  while (tail < left.size() - head && tail < right.size() - head &&
         LinesEqual(left[left.size() - 1 - tail], right[right.size() - 1 - tail], options)) {
    ++tail;
  }
  const std::size_t n = left.size() - head - tail;
  const std::size_t m = right.size() - head - tail;

  std::vector<char> changedLeft(n, 0), changedRight(m, 0);
  if (n == 0 || m == 0) {
    changedLeft.assign(n, 1);
    changedRight.assign(m, 1);
  } else {
    MarkChanges(left, n, right, m, head, options, changedLeft.data(), changedRight.data());
  }

  // Unchanged lines of both sides pair up in order; a hunk is what lies between two pairs. A run
  // of pairs ends at the first changed line of either side.
  std::vector<TDiffHunk> hunks;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    const std::size_t run = std::min(UnchangedRun(changedLeft, i), UnchangedRun(changedRight, j));
    i += run, j += run;
    if (i == n && j == m) break;
    TDiffHunk hunk{head + i, 0, head + j, 0};
    while (i < n && changedLeft[i]) ++i, ++hunk.LeftCount;
    while (j < m && changedRight[j]) ++j, ++hunk.RightCount;
    hunks.push_back(hunk);
  }
  return hunks;
}

}  // namespace

bool LinesEqual(std::string_view a, std::string_view b, const TDiffOptions& options) {
  if (!options.IgnoreBlanks && !options.IgnoreCase) return a == b;
  std::size_t i = 0, j = 0;
  for (;;) {
    if (options.IgnoreBlanks) {
      while (i < a.size() && IsBlank(a[i])) ++i;
      while (j < b.size() && IsBlank(b[j])) ++j;
    }
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (Fold(a[i], options.IgnoreCase) != Fold(b[j], options.IgnoreCase)) return false;
    ++i, ++j;
  }
}

std::vector<TDiffHunk> DiffLines(const std::vector<std::string_view>& left,
                                 const std::vector<std::string_view>& right,
                                 const TDiffOptions& options) {
  return Diff(left, right, options);
}

std::vector<TDiffHunk> DiffLines(const TTextLines& left, const TTextLines& right,
                                 const TDiffOptions& options) {
  return Diff(left, right, options);
}

}  // namespace ssdiff
