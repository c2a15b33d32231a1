#pragma once
// Myers' O(ND) difference algorithm, linear-space variant: find the middle snake of the optimal
// edit path by searching from both ends at once, then solve both halves the same way.

#include <cstdint>
#include <memory>
#include <vector>

namespace ssdiff::detail {

class TMyersDiff {
 public:
  // Searches cost more than costLimit steps only when minimal is set; 0 picks a limit from the
  // input size. Unless minimal is set, once all searches together have visited more than
  // workBudget diagonals (0: no limit) the rest of the comparison hurries: every search stops at
  // a small cost and splits where it got furthest, which bounds the time spent on files of a few
  // lines shuffled.
  TMyersDiff(const std::uint32_t* a, int n, const std::uint32_t* b, int m, bool minimal,
             int costLimit = 0, long long workBudget = 0);

  // Sets changedA[i] (changedB[j]) for every element of a (b) that is not part of the common
  // subsequence found; elements set already stay set.
  void MarkChanges(char* changedA, char* changedB);

 private:
  struct TRange {
    int xoff, xlim, yoff, ylim;
    bool minimal;
  };
  struct TSplit {
    int x, y;
    bool loMinimal, hiMinimal;
  };

  TSplit FindSplit(const TRange& range);

  const std::uint32_t* a_;
  const std::uint32_t* b_;
  int n_, m_;
  bool minimal_;
  int costLimit_;
  long long workBudget_;
  long long work_ = 0;
  bool hurried_ = false;
  // Furthest reaching x of the forward and the backward search, indexed by diagonal x - y. Left
  // uninitialised: a search writes every diagonal before it reads it, and the pages of diagonals
  // far from the middle are never touched when the files are similar.
  std::unique_ptr<int[]> forwardStore_, backwardStore_;
  int* fd_ = nullptr;
  int* bd_ = nullptr;
};

}  // namespace ssdiff::detail
