#include "ssdiff/TextLines.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace ssdiff {

namespace {

// The next `c` at or after p, or end.
inline const char* Next(const char* p, const char* end, char c) {
  const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
  return found ? static_cast<const char*>(found) : end;
}

// Calls line(start, end) for every line of the text, in order.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& line) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // The next CR is remembered across lines: a text without any costs one search for it in all.
  const char* cr = Next(p, end, '\r');
  while (p < end) {
    const char* lf = Next(p, end, '\n');
    while (cr < lf) {
      line(p, cr);
      p = cr + 1;
      if (p == lf && lf < end) ++p;  // CR LF is one break
      cr = Next(p, end, '\r');
    }
    if (p > lf) continue;  // the LF of a CR LF pair
    if (lf < end) {
      line(p, lf);
      p = lf + 1;
    } else if (p < end) {
      line(p, end);
      p = end;
    }
  }
}

// Most texts have lines of a few dozen bytes; one guess saves the early reallocations.
std::size_t ExpectedLines(std::string_view text) { return text.size() / 32 + 1; }

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(ExpectedLines(text));
  ForEachLine(text, [&](const char* from, const char* to) {
    lines.emplace_back(from, static_cast<std::size_t>(to - from));
  });
  return lines;
}

TTextLines::TTextLines(std::string_view text) : text_(text) {
  auto collect = [&](auto& starts) {
    starts.reserve(ExpectedLines(text) + 1);
    using Offset = typename std::remove_reference_t<decltype(starts)>::value_type;
    ForEachLine(text, [&](const char* from, const char*) {
      starts.push_back(static_cast<Offset>(from - text.data()));
    });
    count_ = starts.size();
    starts.push_back(static_cast<Offset>(text.size()));
  };
  if (text.size() < std::numeric_limits<std::uint32_t>::max()) {
    collect(narrow_);
  } else {
    collect(wide_);
  }
}

}  // namespace ssdiff
