/*
 * Gives each distinct line a dense id, in order of first appearance, through a hash table with
 * linear probing. Slots hold half a hash and an id; the lines stay views in representatives_, so
 * their text must outlive the table.
 */
#include "LineTable.h"

#include <cstring>
#include <new>

namespace ssdiff::detail {

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline unsigned char Fold(char c, bool ignoreCase) {
  const auto u = static_cast<unsigned char>(c);
  return ignoreCase && u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

}  // namespace

TLineTable::TLineTable(const TDiffOptions& options, std::size_t expectedLines)
    : normalised_(options.IgnoreBlanks || options.IgnoreCase), options_(options) {
  // Stays a power of two so that mask_ can replace a division; 100 expected lines give 256 slots.
  std::size_t capacity = 64;
  while (capacity < expectedLines * 2) capacity *= 2;
  Allocate(capacity);
  representatives_.reserve(expectedLines / 2 + 16);
}

std::uint64_t TLineTable::HashNormalised(std::string_view line) const {
  std::uint64_t h = kHashSeed;
  for (char c : line) {
    // Must skip and fold just what LinesEqual does, or equal lines could get different ids.
    if (options_.IgnoreBlanks && IsBlank(c)) continue;
    h = (h ^ Fold(c, options_.IgnoreCase)) * 0x100000001B3ull;
  }
  return Mix(h, kHashFinalFactor);
}

std::uint32_t TLineTable::AddHashed(std::string_view line, std::uint64_t h) {
  const auto tag = static_cast<std::uint32_t>(h >> 32);
  for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
    TSlot& slot = slots_[i];
    if (slot.idPlusOne == 0) {
      const auto id = static_cast<std::uint32_t>(representatives_.size());
      slot.hash = tag;
      slot.idPlusOne = id + 1;
      representatives_.push_back(line);
      // At least half the slots stay empty, which is what ends the probe loop. Grow frees the
      // array that slot refers to, so only id is used after it.
      if (representatives_.size() * 2 > capacity_) Grow();
      return id;
    }
    if (slot.hash == tag && Equal(representatives_[slot.idPlusOne - 1], line)) {
      return slot.idPlusOne - 1;
    }
  }
}

void TLineTable::Allocate(std::size_t capacity) {
  slots_.reset(static_cast<TSlot*>(std::calloc(capacity, sizeof(TSlot))));
  if (!slots_) throw std::bad_alloc();
  capacity_ = capacity;
  mask_ = capacity - 1;
}

void TLineTable::Grow() {
  std::unique_ptr<TSlot[], TFree> old = std::move(slots_);
  const std::size_t oldCapacity = capacity_;
  Allocate(capacity_ * 2);
  for (std::size_t k = 0; k < oldCapacity; ++k) {
    const TSlot& slot = old[k];
    if (slot.idPlusOne == 0) continue;
    // The slot keeps just the upper hash bits, while the position needs the lower ones.
    const std::uint64_t h = Hash(representatives_[slot.idPlusOne - 1]);
    std::size_t i = h & mask_;
    while (slots_[i].idPlusOne != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

}  // namespace ssdiff::detail
