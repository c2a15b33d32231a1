#pragma once
// The median of a benchmark's samples (the upper one of an even count).

#include <algorithm>
#include <vector>

namespace qrv::bench {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace qrv::bench
