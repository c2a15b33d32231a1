#include "sourcesafe/Merge.h"

#include <algorithm>
#include <unordered_map>

namespace sourcesafe {

namespace {

// Beyond this many differences the middle of two texts is treated as one replaced block (the
// trace needs memory in the square of the distance).
constexpr int kMaxEditDistance = 2000;

std::string_view WithoutCR(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Myers' O(ND) difference of two sequences of line numbers (equal numbers = equal lines).
std::vector<TDiffHunk> Myers(const std::vector<int>& a, const std::vector<int>& b) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  // Common prefix and suffix are cheap and take most of the work away.
  int prefix = 0;
  while (prefix < n && prefix < m && a[prefix] == b[prefix]) ++prefix;
  int suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix && a[n - 1 - suffix] == b[m - 1 - suffix])
    ++suffix;
  const int an = n - prefix - suffix;
  const int bn = m - prefix - suffix;
  std::vector<TDiffHunk> hunks;
  if (an == 0 && bn == 0) return hunks;
  if (an == 0 || bn == 0) {
    hunks.push_back({prefix, prefix + an, prefix, prefix + bn});
    return hunks;
  }
  auto A = [&](int i) { return a[prefix + i]; };
  auto B = [&](int j) { return b[prefix + j]; };

  const int max = std::min(an + bn, kMaxEditDistance);
  const int offset = max + 1;
  std::vector<int> v(2 * max + 3, 0);
  // trace[d] holds v[-d..d] as it was before step d.
  std::vector<std::vector<int>> trace;
  int found = -1;
  for (int d = 0; d <= max && found < 0; ++d) {
    trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
    for (int k = -d; k <= d; k += 2) {
      int x;
      if (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
        x = v[offset + k + 1];
      else
        x = v[offset + k - 1] + 1;
      int y = x - k;
      while (x < an && y < bn && A(x) == B(y)) {
        ++x;
        ++y;
      }
      v[offset + k] = x;
      if (x >= an && y >= bn) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) {
    hunks.push_back({prefix, prefix + an, prefix, prefix + bn});
    return hunks;
  }
  // Walk back through the trace, collecting the edit script as (x, y) steps.
  std::vector<std::pair<int, int>> path;  // points on the path from the end to the start
  int x = an, y = bn;
  for (int d = found; d > 0; --d) {
    const std::vector<int>& pv = trace[d];
    auto at = [&](int k) { return pv[k + d]; };
    int k = x - y;
    int prevK;
    if (k == -d || (k != d && at(k - 1) < at(k + 1)))
      prevK = k + 1;
    else
      prevK = k - 1;
    int prevX = at(prevK);
    int prevY = prevX - prevK;
    while (x > prevX && y > prevY) {
      --x;
      --y;
    }
    // One insertion or deletion from (prevX, prevY) to (x, y).
    path.emplace_back(x, y);
    path.emplace_back(prevX, prevY);
    x = prevX;
    y = prevY;
  }
  // Turn the single steps into hunks, merging neighbours.
  std::vector<TDiffHunk> steps;
  for (std::size_t i = 0; i + 1 < path.size(); i += 2) {
    auto [toX, toY] = path[i];
    auto [fromX, fromY] = path[i + 1];
    steps.push_back({fromX, toX, fromY, toY});
  }
  std::reverse(steps.begin(), steps.end());
  for (const TDiffHunk& s : steps) {
    TDiffHunk h{s.aBegin + prefix, s.aEnd + prefix, s.bBegin + prefix, s.bEnd + prefix};
    if (!hunks.empty() && hunks.back().aEnd == h.aBegin && hunks.back().bEnd == h.bBegin) {
      hunks.back().aEnd = h.aEnd;
      hunks.back().bEnd = h.bEnd;
    } else {
      hunks.push_back(h);
    }
  }
  return hunks;
}

struct TSideHunk {
  TDiffHunk hunk;
  int side;  // 0 database, 1 local
};

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(WithoutCR(text.substr(start)));
      break;
    }
    lines.push_back(WithoutCR(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

std::vector<TDiffHunk> DiffLines(const std::vector<std::string_view>& a,
                                 const std::vector<std::string_view>& b) {
  std::unordered_map<std::string_view, int> ids;
  auto number = [&](const std::vector<std::string_view>& lines) {
    std::vector<int> out;
    out.reserve(lines.size());
    for (std::string_view line : lines)
      out.push_back(ids.emplace(line, static_cast<int>(ids.size())).first->second);
    return out;
  };
  std::vector<int> na = number(a);
  std::vector<int> nb = number(b);
  return Myers(na, nb);
}

TMergeResult Merge3(std::string_view base, std::string_view database, std::string_view local) {
  std::vector<std::string_view> o = SplitLines(base);
  std::vector<std::string_view> d = SplitLines(database);
  std::vector<std::string_view> l = SplitLines(local);
  const std::string eol = local.find("\r\n") != std::string_view::npos ||
                                  (local.empty() && database.find("\r\n") != std::string_view::npos)
                              ? "\r\n"
                              : "\n";

  std::vector<TSideHunk> hunks;
  for (const TDiffHunk& h : DiffLines(o, d)) hunks.push_back({h, 0});
  for (const TDiffHunk& h : DiffLines(o, l)) hunks.push_back({h, 1});
  std::stable_sort(hunks.begin(), hunks.end(), [](const TSideHunk& x, const TSideHunk& y) {
    return x.hunk.aBegin < y.hunk.aBegin;
  });

  TMergeResult result;
  std::vector<std::string_view> out;
  // Offsets (side line - base line) accumulated from the hunks before the current position.
  int delta[2] = {0, 0};
  int pos = 0;  // next base line to copy
  const std::vector<std::string_view>* sides[2] = {&d, &l};
  std::size_t i = 0;
  while (i < hunks.size()) {
    // A chunk: hunks that overlap or touch in the base.
    int begin = hunks[i].hunk.aBegin;
    int end = hunks[i].hunk.aEnd;
    bool used[2] = {false, false};
    int chunkDelta[2] = {0, 0};
    std::size_t j = i;
    while (j < hunks.size() && (j == i || hunks[j].hunk.aBegin <= end)) {
      const TSideHunk& h = hunks[j];
      end = std::max(end, h.hunk.aEnd);
      used[h.side] = true;
      chunkDelta[h.side] += (h.hunk.bEnd - h.hunk.bBegin) - (h.hunk.aEnd - h.hunk.aBegin);
      ++j;
    }
    for (int k = pos; k < begin; ++k) out.push_back(o[k]);
    auto sideRange = [&](int side) {
      int from = begin + delta[side];
      int to = end + delta[side] + chunkDelta[side];
      return std::vector<std::string_view>(sides[side]->begin() + from, sides[side]->begin() + to);
    };
    std::vector<std::string_view> fromDatabase = sideRange(0);
    std::vector<std::string_view> fromLocal = sideRange(1);
    if (used[0] && used[1] && fromDatabase != fromLocal) {
      ++result.conflicts;
      out.push_back(kConflictOpen);
      out.insert(out.end(), fromDatabase.begin(), fromDatabase.end());
      out.push_back(kConflictSeparator);
      out.insert(out.end(), fromLocal.begin(), fromLocal.end());
      out.push_back(kConflictClose);
    } else {
      const auto& taken = used[1] ? fromLocal : fromDatabase;
      out.insert(out.end(), taken.begin(), taken.end());
    }
    delta[0] += chunkDelta[0];
    delta[1] += chunkDelta[1];
    pos = end;
    i = j;
  }
  for (int k = pos; k < static_cast<int>(o.size()); ++k) out.push_back(o[k]);

  bool finalBreak =
      local.empty() ? (!database.empty() && database.back() == '\n') : local.back() == '\n';
  for (std::size_t k = 0; k < out.size(); ++k) {
    result.text += out[k];
    if (k + 1 < out.size() || finalBreak) result.text += eol;
  }
  return result;
}

}  // namespace sourcesafe
