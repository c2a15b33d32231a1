#pragma once
// The differences between two lists of lines: a near-minimal edit script found by Myers' O(ND)
// algorithm in linear space, after the common prefix and suffix are trimmed and lines that occur
// on one side only are set aside (they can never be part of a common subsequence). On
// pathological input (a few distinct lines in any order) the search settles for a valid script
// well short of the minimum after a bounded amount of work.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ssdiff {

class TTextLines;

struct TDiffOptions {
  bool IgnoreBlanks = false;  // blanks and tabs do not count when lines are compared
  bool IgnoreCase = false;    // ASCII letters compare without regard to case
  // Never trade minimality for speed. Without it, a search that grows very expensive settles
  // for a good split instead of the best one (only on large, very different inputs).
  bool Minimal = false;
};

// Left lines [LeftStart, LeftStart + LeftCount) are replaced by right lines
// [RightStart, RightStart + RightCount); 0-based. Hunks are in order and never touch: at least
// one equal line stands between two hunks.
struct TDiffHunk {
  std::size_t LeftStart = 0;
  std::size_t LeftCount = 0;
  std::size_t RightStart = 0;
  std::size_t RightCount = 0;

  bool operator==(const TDiffHunk&) const = default;
};

std::vector<TDiffHunk> DiffLines(const std::vector<std::string_view>& left,
                                 const std::vector<std::string_view>& right,
                                 const TDiffOptions& options = {});
// The same on the lines of two texts (TextLines.h), for files too large to hold a view per line.
std::vector<TDiffHunk> DiffLines(const TTextLines& left, const TTextLines& right,
                                 const TDiffOptions& options = {});

// Whether two lines count as equal under the options.
bool LinesEqual(std::string_view a, std::string_view b, const TDiffOptions& options);

}  // namespace ssdiff
