#pragma once
// Numbers lines so that lines that compare equal under the options get the same id; the
// comparison then works on integers only.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "ssdiff/LineDiff.h"

namespace ssdiff::detail {

inline std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

constexpr std::uint64_t kHashSeed = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kHashFinalFactor = 0xE7037ED1A0B428DBull;

// Eight bytes at a time; lines are short and many, so this is the hot loop of a large diff.
inline std::uint64_t HashBytes(const char* p, std::size_t n) {
  constexpr std::uint64_t kWordFactor = 0xA0761D6478BD642Full;
  const char* const start = p;
  std::uint64_t h = kHashSeed ^ n;
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = Mix(h ^ word, kWordFactor);
    p += 8;
    n -= 8;
  }
  std::uint64_t tail = 0;
  if (n != 0 && p - start >= 8) {
    std::memcpy(&tail, p + n - 8, 8);  // the last eight bytes, overlapping the word before
  } else {
    std::memcpy(&tail, p, n);
  }
  return Mix(h ^ tail, kHashFinalFactor);
}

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
    std::string_view views[kAhead];  // each line is looked up once
    for (std::size_t i = 0; i < count && i < kAhead; ++i) {
      views[i] = lines[from + i];
      hashes[i] = Hash(views[i]);
      __builtin_prefetch(&slots_[hashes[i] & mask_]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t k = i % kAhead;
      const std::string_view line = views[k];
      const std::uint64_t h = hashes[k];
      if (i + kAhead < count) {
        views[k] = lines[from + i + kAhead];
        hashes[k] = Hash(views[k]);
        __builtin_prefetch(&slots_[hashes[k] & mask_]);
      }
      ids[i] = AddHashed(line, h);
    }
  }
  // How many distinct lines the table holds.
  std::size_t Size() const { return representatives_.size(); }

 private:
  struct TSlot {
    std::uint32_t hash = 0;
    std::uint32_t idPlusOne = 0;  // 0: empty
  };

  std::uint64_t Hash(std::string_view line) const {
    return normalised_ ? HashNormalised(line) : HashBytes(line.data(), line.size());
  }
  std::uint64_t HashNormalised(std::string_view line) const;
  std::uint32_t AddHashed(std::string_view line, std::uint64_t hash);
  bool Equal(std::string_view a, std::string_view b) const {
    return normalised_ ? LinesEqual(a, b, options_) : a == b;
  }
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
