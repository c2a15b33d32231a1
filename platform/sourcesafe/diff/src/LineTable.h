#pragma once
// Numbers lines so that lines that compare equal under the options get the same id; the
// comparison then works on integers only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "ssdiff/LineDiff.h"

namespace ssdiff::detail {

class TLineTable {
 public:
  TLineTable(const TDiffOptions& options, std::size_t expectedLines);

  // The id of the line, a new one (the next free number from 0) for a line not seen before.
  std::uint32_t Add(std::string_view line);
  // How many distinct lines the table holds.
  std::size_t Size() const { return representatives_.size(); }

 private:
  struct TSlot {
    std::uint32_t hash = 0;
    std::uint32_t idPlusOne = 0;  // 0: empty
  };

  std::uint64_t Hash(std::string_view line) const;
  bool Equal(std::string_view a, std::string_view b) const;
  void Grow();

  bool normalised_;
  TDiffOptions options_;
  std::vector<TSlot> slots_;
  std::size_t mask_ = 0;
  std::vector<std::string_view> representatives_;
};

}  // namespace ssdiff::detail
