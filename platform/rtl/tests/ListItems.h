#pragma once
// A string list's lines as a vector, for comparing with EXPECT_EQ.

#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace rtl::testing {

using Lines = std::vector<std::string>;

inline Lines Items(const TStrings& list) {
  Lines out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

}  // namespace rtl::testing
