#pragma once
// Splitting a text into lines the way the difference window loads a file: a line ends at CR LF,
// LF or a lone CR; a break at the very end adds no empty line; the last line counts even without
// a break. Both SS.EXE and the window must number lines alike, or their rows would not meet.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ssdiff {

// Views into `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text);

// The same lines, kept as the offsets where they begin: four bytes a line where a view takes
// sixteen, which is what a comparison of two files of millions of lines holds most of. The text
// must outlive the object.
class TTextLines {
 public:
  explicit TTextLines(std::string_view text);

  std::size_t size() const { return count_; }
  std::string_view operator[](std::size_t i) const {
    return wide_.empty() ? Line(narrow_[i], narrow_[i + 1]) : Line(wide_[i], wide_[i + 1]);
  }

 private:
  // The line in [start, next): the text up to its break (a line never holds CR or LF).
  std::string_view Line(std::size_t start, std::size_t next) const {
    const char* const text = text_.data();
    next -= next > start && text[next - 1] == '\n';
    next -= next > start && text[next - 1] == '\r';
    return {text + start, next - start};
  }

  std::string_view text_;
  std::size_t count_ = 0;
  // Where each line begins, and the text's end after the last; 64 bits only for texts of 4 GiB
  // and more.
  std::vector<std::uint32_t> narrow_;
  std::vector<std::uint64_t> wide_;
};

}  // namespace ssdiff
