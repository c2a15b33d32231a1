#include "ssdiff/TextLines.h"

#include <cstring>

namespace ssdiff {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Most texts have lines of a few dozen bytes; one guess saves the early reallocations.
  lines.reserve(text.size() / 32 + 1);
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* lineEnd = lf ? lf : end;
    if (lf && lineEnd > p && lineEnd[-1] == '\r') --lineEnd;  // CR LF is one break
    // Lone CRs before the break end lines of their own.
    while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', lineEnd - p))) {
      lines.emplace_back(p, cr - p);
      p = cr + 1;
    }
    if (lf || p < lineEnd) lines.emplace_back(p, lineEnd - p);
    p = lf ? lf + 1 : end;
  }
  return lines;
}

}  // namespace ssdiff
