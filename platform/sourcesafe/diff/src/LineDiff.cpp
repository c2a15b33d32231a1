#include "ssdiff/LineDiff.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "LineTable.h"
#include "MyersDiff.h"

namespace ssdiff {

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline unsigned char Fold(char c, bool ignoreCase) {
  const auto u = static_cast<unsigned char>(c);
  return ignoreCase && u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

// The elements of one side that also occur on the other, with their indexes in the side. A line
// that the other side lacks is changed whatever the alignment, and leaving it out of the search
// keeps the search small when many lines are new.
struct TReducedSide {
  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> origin;
};

TReducedSide KeepShared(const std::vector<std::uint32_t>& ids, const std::vector<char>& onOtherSide,
                        std::vector<char>& changed) {
  TReducedSide side;
  side.ids.reserve(ids.size());
  side.origin.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (onOtherSide[ids[i]]) {
      side.ids.push_back(ids[i]);
      side.origin.push_back(static_cast<std::uint32_t>(i));
    } else {
      changed[i] = 1;
    }
  }
  return side;
}

// Numbers the lines of both sides and keeps those the other side has too; sets the changed flags
// of the others. The table is gone when this returns, before the search needs its memory.
void ReduceSides(const std::string_view* left, std::size_t n, const std::string_view* right,
                 std::size_t m, const TDiffOptions& options, TReducedSide& a, TReducedSide& b,
                 std::vector<char>& changedLeft, std::vector<char>& changedRight) {
  detail::TLineTable table(options, std::max(n, m));
  std::vector<std::uint32_t> leftIds(n), rightIds(m);
  table.AddAll(left, n, leftIds.data());
  table.AddAll(right, m, rightIds.data());
  std::vector<char> inLeft(table.Size(), 0), inRight(table.Size(), 0);
  for (std::uint32_t id : leftIds) inLeft[id] = 1;
  for (std::uint32_t id : rightIds) inRight[id] = 1;
  a = KeepShared(leftIds, inRight, changedLeft);
  b = KeepShared(rightIds, inLeft, changedRight);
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
    TReducedSide a, b;
    ReduceSides(left.data() + head, n, right.data() + head, m, options, a, b, changedLeft,
                changedRight);
    std::vector<char> changedA(a.ids.size(), 0), changedB(b.ids.size(), 0);
    detail::TMyersDiff myers(a.ids.data(), static_cast<int>(a.ids.size()), b.ids.data(),
                             static_cast<int>(b.ids.size()), options.Minimal);
    myers.MarkChanges(changedA.data(), changedB.data());
    for (std::size_t i = 0; i < changedA.size(); ++i) {
      if (changedA[i]) changedLeft[a.origin[i]] = 1;
    }
    for (std::size_t j = 0; j < changedB.size(); ++j) {
      if (changedB[j]) changedRight[b.origin[j]] = 1;
    }
  }

  // Unchanged lines of both sides pair up in order; a hunk is what lies between two pairs.
  std::vector<TDiffHunk> hunks;
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && !changedLeft[i] && !changedRight[j]) {
      ++i, ++j;
      continue;
    }
    TDiffHunk hunk{head + i, 0, head + j, 0};
    while (i < n && changedLeft[i]) ++i, ++hunk.LeftCount;
    while (j < m && changedRight[j]) ++j, ++hunk.RightCount;
    hunks.push_back(hunk);
  }
  return hunks;
}

}  // namespace ssdiff
