#pragma once
// Memory for large blocks (the text of a big file, a table of a million rows) taken straight from
// the system, in large pages where the system has them: filling such a block then costs a few page
// faults instead of one every 4 KiB, which is most of the time spent on a fresh block. Blocks below
// kLargeBlock come from the ordinary heap.

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace win {

inline constexpr std::size_t kLargeBlock = std::size_t{1} << 20;

// A block of at least `bytes` bytes (zero-filled by the system); nullptr when none is left.
void* AllocateLarge(std::size_t bytes);
// Frees a block of AllocateLarge with the same size.
void FreeLarge(void* block, std::size_t bytes);

// An allocator for standard containers: blocks of kLargeBlock and more through AllocateLarge.
template <class T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() = default;
  template <class U>
  TLargeAllocator(const TLargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlock) return static_cast<T*>(::operator new(bytes));
    void* block = AllocateLarge(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlock)
      ::operator delete(p);
    else
      FreeLarge(p, bytes);
  }
  template <class U>
  bool operator==(const TLargeAllocator<U>&) const noexcept {
    return true;
  }
};

// A text in a block of TLargeAllocator: unlike a string, making room does not fill it first (the
// bytes are unspecified until written), so reading a file into it touches its memory once.
class TLargeText {
 public:
  TLargeText() = default;
  explicit TLargeText(std::size_t size)
      : data_(size ? TLargeAllocator<char>().allocate(size) : nullptr), size_(size), room_(size) {}
  explicit TLargeText(std::string_view text) : TLargeText(text.size()) {
    if (size_) std::memcpy(data_, text.data(), size_);
  }
  TLargeText(TLargeText&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        room_(std::exchange(other.room_, 0)) {}
  TLargeText& operator=(TLargeText&& other) noexcept {
    if (this == &other) return *this;
    TLargeText old(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    room_ = std::exchange(other.room_, 0);
    return *this;
  }
  ~TLargeText() {
    if (data_) TLargeAllocator<char>().deallocate(data_, room_);
  }

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  // Only ever smaller: the room stays.
  void Shorten(std::size_t size) { size_ = size < size_ ? size : size_; }
  operator std::string_view() const { return {data_, size_}; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t room_ = 0;
};

}  // namespace win
