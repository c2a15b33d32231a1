#pragma once
// Numbers lines so that lines that compare equal under the options get the same id; the
// comparison then works on integers only.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "ssdiff/LineDiff.h"

namespace ssdiff::detail {

class TLineTable {
 public:
  TLineTable(const TDiffOptions& options, std::size_t expectedLines);

  // The id of the line, a new one (the next free number from 0) for a line not seen before.
  std::uint32_t Add(std::string_view line) { return AddHashed(line, Hash(line)); }
  // Add for lines[from], ..., lines[from + count - 1]; ids[i] for lines[from + i]. Hashes run a
  // few lines ahead so that the table's slots are already on their way into the cache when they
  // are probed. Lines: anything indexable that gives string views.
  template <class Lines>
  void AddAll(const Lines& lines, std::size_t from, std::size_t count, std::uint32_t* ids) {
    constexpr std::size_t kAhead = 8;
    std::uint64_t hashes[kAhead];
    for (std::size_t i = 0; i < count && i < kAhead; ++i) {
      hashes[i] = Hash(lines[from + i]);
      __builtin_prefetch(&slots_[hashes[i] & mask_]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t h = hashes[i % kAhead];
      if (i + kAhead < count) {
        const std::uint64_t next = Hash(lines[from + i + kAhead]);
        __builtin_prefetch(&slots_[next & mask_]);
        hashes[i % kAhead] = next;
      }
      ids[i] = AddHashed(lines[from + i], h);
    }
  }
  // How many distinct lines the table holds.
  std::size_t Size() const { return representatives_.size(); }

 private:
  struct TSlot {
    std::uint32_t hash = 0;
    std::uint32_t idPlusOne = 0;  // 0: empty
  };

  std::uint64_t Hash(std::string_view line) const;
  std::uint32_t AddHashed(std::string_view line, std::uint64_t hash);
  bool Equal(std::string_view a, std::string_view b) const;
  void Allocate(std::size_t capacity);
  void Grow();

  bool normalised_;
  TDiffOptions options_;
  // From calloc: a large table comes as fresh zero pages, without a pass that clears it.
  struct TFree {
    void operator()(TSlot* slots) const { std::free(slots); }
  };
  std::unique_ptr<TSlot[], TFree> slots_;
  std::size_t capacity_ = 0;
  std::size_t mask_ = 0;
  std::vector<std::string_view> representatives_;
};

}  // namespace ssdiff::detail
