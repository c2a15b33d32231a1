#include "sourcesafe/Merge.h"

#include <algorithm>
#include <vector>

#include "ssdiff/LineDiff.h"

namespace sourcesafe {

namespace {

// Lines broken at LF, each without its break and without the CR of a CR LF pair. This is not
// the difference window's split (which also breaks at a lone CR): a merge must give back every
// byte of the lines it takes.
std::vector<std::string_view> MergeLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    std::string_view line = text.substr(start, last ? text.npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (last) break;
    start = end + 1;
  }
  return lines;
}

struct TSideHunk {
  ssdiff::TDiffHunk hunk;  // Left: the base; Right: the side
  int side;                // 0 database, 1 local
};

std::size_t BaseEnd(const ssdiff::TDiffHunk& h) { return h.LeftStart + h.LeftCount; }

}  // namespace

TMergeResult Merge3(std::string_view base, std::string_view database, std::string_view local) {
  const std::vector<std::string_view> o = MergeLines(base);
  const std::vector<std::string_view> d = MergeLines(database);
  const std::vector<std::string_view> l = MergeLines(local);
  const std::string eol = local.find("\r\n") != std::string_view::npos ||
                                  (local.empty() && database.find("\r\n") != std::string_view::npos)
                              ? "\r\n"
                              : "\n";

  std::vector<TSideHunk> hunks;
  for (const ssdiff::TDiffHunk& h : ssdiff::DiffLines(o, d)) hunks.push_back({h, 0});
  for (const ssdiff::TDiffHunk& h : ssdiff::DiffLines(o, l)) hunks.push_back({h, 1});
  std::stable_sort(hunks.begin(), hunks.end(), [](const TSideHunk& x, const TSideHunk& y) {
    return x.hunk.LeftStart < y.hunk.LeftStart;
  });

  TMergeResult result;
  std::vector<std::string_view> out;
  out.reserve(std::max(d.size(), l.size()));
  // Offsets (side line - base line) accumulated from the hunks before the current position.
  std::ptrdiff_t delta[2] = {0, 0};
  std::size_t pos = 0;  // next base line to copy
  const std::vector<std::string_view>* sides[2] = {&d, &l};
  std::size_t i = 0;
  while (i < hunks.size()) {
    // A chunk: hunks of either side that overlap or touch in the base.
    const std::size_t begin = hunks[i].hunk.LeftStart;
    std::size_t end = BaseEnd(hunks[i].hunk);
    bool used[2] = {false, false};
    std::ptrdiff_t chunkDelta[2] = {0, 0};
    std::size_t j = i;
    while (j < hunks.size() && (j == i || hunks[j].hunk.LeftStart <= end)) {
      const TSideHunk& h = hunks[j];
      end = std::max(end, BaseEnd(h.hunk));
      used[h.side] = true;
      chunkDelta[h.side] += static_cast<std::ptrdiff_t>(h.hunk.RightCount) -
                            static_cast<std::ptrdiff_t>(h.hunk.LeftCount);
      ++j;
    }
    out.insert(out.end(), o.begin() + static_cast<std::ptrdiff_t>(pos),
               o.begin() + static_cast<std::ptrdiff_t>(begin));
    auto sideRange = [&](int side) {
      const auto from = static_cast<std::ptrdiff_t>(begin) + delta[side];
      const auto to = static_cast<std::ptrdiff_t>(end) + delta[side] + chunkDelta[side];
      return std::vector<std::string_view>(sides[side]->begin() + from, sides[side]->begin() + to);
    };
    const std::vector<std::string_view> fromDatabase = sideRange(0);
    const std::vector<std::string_view> fromLocal = sideRange(1);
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
  out.insert(out.end(), o.begin() + static_cast<std::ptrdiff_t>(pos), o.end());

  const bool finalBreak =
      local.empty() ? (!database.empty() && database.back() == '\n') : local.back() == '\n';
  for (std::size_t k = 0; k < out.size(); ++k) {
    result.text += out[k];
    if (k + 1 < out.size() || finalBreak) result.text += eol;
  }
  return result;
}

}  // namespace sourcesafe
