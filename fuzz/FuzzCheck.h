#pragma once
// The fuzz targets' property check: a broken property ends the run, so libFuzzer keeps the input.

#include <cstdlib>

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzz
