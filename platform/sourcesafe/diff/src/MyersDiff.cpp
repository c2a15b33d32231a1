#include "MyersDiff.h"

#include <algorithm>
#include <climits>

namespace ssdiff::detail {

namespace {

// Beyond this many steps a middle-snake search is too expensive to pursue for the optimum; the
// limit grows with the square root of the input size, and never falls below 4096.
int DefaultCostLimit(int n, int m) {
  long long size = static_cast<long long>(n) + m + 3;
  int limit = 1;
  for (; size != 0; size >>= 2) limit <<= 1;
  return std::max(4096, limit);
}

// The cost at which a search stops once the comparison hurries.
constexpr int kHurriedCostLimit = 64;

}  // namespace

TMyersDiff::TMyersDiff(const std::uint32_t* a, int n, const std::uint32_t* b, int m, bool minimal,
                       int costLimit, long long workBudget)
    : a_(a),
      b_(b),
      n_(n),
      m_(m),
      minimal_(minimal),
      costLimit_(costLimit > 0 ? costLimit : DefaultCostLimit(n, m)),
      workBudget_(workBudget > 0 ? workBudget : LLONG_MAX) {}

void TMyersDiff::MarkChanges(char* changedA, char* changedB) {
  // Diagonals run from -m - 1 to n + 1, sentinels included.
  const std::size_t diagonals = static_cast<std::size_t>(n_) + m_ + 3;
  forwardStore_.reset(new int[diagonals]);
  backwardStore_.reset(new int[diagonals]);
  fd_ = forwardStore_.get() + m_ + 1;
  bd_ = backwardStore_.get() + m_ + 1;

  std::vector<TRange> pending{{0, n_, 0, m_, minimal_}};
  while (!pending.empty()) {
    TRange r = pending.back();
    pending.pop_back();
    while (r.xoff < r.xlim && r.yoff < r.ylim && a_[r.xoff] == b_[r.yoff]) ++r.xoff, ++r.yoff;
    while (r.xoff < r.xlim && r.yoff < r.ylim && a_[r.xlim - 1] == b_[r.ylim - 1]) {
      --r.xlim, --r.ylim;
    }
    if (r.xoff == r.xlim) {
      std::fill(changedB + r.yoff, changedB + r.ylim, 1);
    } else if (r.yoff == r.ylim) {
      std::fill(changedA + r.xoff, changedA + r.xlim, 1);
    } else {
      const TSplit split = FindSplit(r);
      pending.push_back({split.x, r.xlim, split.y, r.ylim, split.hiMinimal});
      pending.push_back({r.xoff, split.x, r.yoff, split.y, split.loMinimal});
    }
  }
}

// Both searches advance one edit per round, the forward one from (xoff, yoff) and the backward
// one from (xlim, ylim), each keeping the furthest point it reached on every diagonal; where they
// meet lies a point of an optimal path. The range has no common first or last element.
TMyersDiff::TSplit TMyersDiff::FindSplit(const TRange& r) {
  int* const fd = fd_;
  int* const bd = bd_;
  const int dmin = r.xoff - r.ylim;  // lowest and highest diagonal inside the range
  const int dmax = r.xlim - r.yoff;
  const int fmid = r.xoff - r.yoff;  // diagonals of the two corners
  const int bmid = r.xlim - r.ylim;
  int fmin = fmid, fmax = fmid;
  int bmin = bmid, bmax = bmid;
  // With an odd distance between the corners the searches meet in a forward round, else in a
  // backward round.
  const bool odd = ((fmid - bmid) & 1) != 0;
  fd[fmid] = r.xoff;
  bd[bmid] = r.xlim;

  for (int cost = 1;; ++cost) {
    // Widen the forward band by one diagonal on each side, or narrow it at the range's edge so
    // that it keeps the parity of this round; fresh neighbours get values that never win.
    if (fmin > dmin) {
      fd[--fmin - 1] = -1;
    } else {
      ++fmin;
    }
    if (fmax < dmax) {
      fd[++fmax + 1] = -1;
    } else {
      --fmax;
    }
    for (int d = fmax; d >= fmin; d -= 2) {
      const int fromLow = fd[d - 1], fromHigh = fd[d + 1];
      int x = fromLow >= fromHigh ? fromLow + 1 : fromHigh;
      int y = x - d;
      while (x < r.xlim && y < r.ylim && a_[x] == b_[y]) ++x, ++y;
      fd[d] = x;
      if (odd && bmin <= d && d <= bmax && bd[d] <= x) return {x, y, true, true};
    }

    if (bmin > dmin) {
      bd[--bmin - 1] = INT_MAX;
    } else {
      ++bmin;
    }
    if (bmax < dmax) {
      bd[++bmax + 1] = INT_MAX;
    } else {
      --bmax;
    }
    for (int d = bmax; d >= bmin; d -= 2) {
      const int fromLow = bd[d - 1], fromHigh = bd[d + 1];
      int x = fromLow < fromHigh ? fromLow : fromHigh - 1;
      int y = x - d;
      while (r.xoff < x && r.yoff < y && a_[x - 1] == b_[y - 1]) --x, --y;
      bd[d] = x;
      if (!odd && fmin <= d && d <= fmax && x <= fd[d]) return {x, y, true, true};
    }

    work_ += (fmax - fmin) / 2 + (bmax - bmin) / 2 + 2;
    if (hurried_ || (work_ > workBudget_ && !minimal_)) {
      hurried_ = true;
      if (cost < kHurriedCostLimit) continue;
    } else if (r.minimal || cost < costLimit_) {
      continue;
    }

    // Too expensive: split at whichever search got furthest, measured by x + y. The side that
    // was searched fully stays exact; the other may fall short of the optimum.
    int forwardBest = -1, forwardX = 0;
    for (int d = fmax; d >= fmin; d -= 2) {
      int x = std::min(fd[d], r.xlim);
      int y = x - d;
      if (r.ylim < y) x = r.ylim + d, y = r.ylim;
      if (forwardBest < x + y) forwardBest = x + y, forwardX = x;
    }
    int backwardBest = INT_MAX, backwardX = 0;
    for (int d = bmax; d >= bmin; d -= 2) {
      int x = std::max(r.xoff, bd[d]);
      int y = x - d;
      if (y < r.yoff) x = r.yoff + d, y = r.yoff;
      if (x + y < backwardBest) backwardBest = x + y, backwardX = x;
    }
    if ((r.xlim + r.ylim) - backwardBest < forwardBest - (r.xoff + r.yoff)) {
      return {forwardX, forwardBest - forwardX, true, false};
    }
    return {backwardX, backwardBest - backwardX, false, true};
  }
}

}  // namespace ssdiff::detail
