#include "win/LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace win {

namespace {

// The size of a large page; a block is aligned to it and rounded up to whole ones.
constexpr std::size_t kPage = std::size_t{2} << 20;

std::size_t Rounded(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes == 0 || bytes > static_cast<std::size_t>(-1) / 2) return nullptr;
  const std::size_t size = Rounded(bytes);
  // One page more than needed, so that an aligned start can be cut out of it.
  void* mapped =
      ::mmap(nullptr, size + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto raw = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (raw + kPage - 1) / kPage * kPage;
  if (start > raw) ::munmap(mapped, start - raw);
  const std::size_t tail = raw + size + kPage - (start + size);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(start + size), tail);
  // Only a hint: without large pages the block works the same, page by page.
  ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

void FreeLarge(void* block, std::size_t bytes) {
  if (block) ::munmap(block, Rounded(bytes));
}

}  // namespace win
