#include "ssdiff/TextLines.h"

#include <cstring>

namespace ssdiff {

namespace {

// The next `c` at or after p, or end.
inline const char* Next(const char* p, const char* end, char c) {
  const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
  return found ? static_cast<const char*>(found) : end;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Most texts have lines of a few dozen bytes; one guess saves the early reallocations.
  lines.reserve(text.size() / 32 + 1);
  const char* p = text.data();
  const char* const end = p + text.size();
  // The next CR is remembered across lines: a text without any costs one search for it in all.
  const char* cr = Next(p, end, '\r');
  while (p < end) {
    const char* lf = Next(p, end, '\n');
    while (cr < lf) {
      lines.emplace_back(p, cr - p);
      p = cr + 1;
      if (p == lf && lf < end) ++p;  // CR LF is one break
      cr = Next(p, end, '\r');
    }
    if (p > lf) continue;  // the LF of a CR LF pair
    if (lf < end) {
      lines.emplace_back(p, lf - p);
      p = lf + 1;
    } else if (p < end) {
      lines.emplace_back(p, end - p);
      p = end;
    }
  }
  return lines;
}

}  // namespace ssdiff
