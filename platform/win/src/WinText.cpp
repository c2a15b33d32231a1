#include "WinText.h"

#include <vector>

#include "rtl/Strings.h"

namespace win::detail {

namespace {

// The characters of a text as units for "?": one UTF-8 sequence each (a stray byte on its own),
// upper-cased so that letters compare without regard to case.
std::vector<std::string> Units(std::string_view text) {
  std::vector<std::string> units;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t len = 1;
    while (len < want && i + len < text.size() &&
           (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
      ++len;
    units.push_back(UpperText(text.substr(i, len)));
    i += len;
  }
  return units;
}

}  // namespace

std::string UpperText(std::string_view text) { return rtl::AnsiUpperCase(text); }

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  const std::vector<std::string> n = Units(name);
  const std::vector<std::string> p = Units(pattern);
  // Iterative matching with one backtrack point for the last "*".
  std::size_t ni = 0, pi = 0, starP = std::string::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == "?" || p[pi] == n[ni])) {
      ++ni;
      ++pi;
    } else if (pi < p.size() && p[pi] == "*") {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == "*") ++pi;
  return pi == p.size();
}

}  // namespace win::detail
