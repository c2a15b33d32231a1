#include "WinText.h"

#include <cstdint>
#include <vector>

namespace win::detail {

namespace {

char32_t UpperCodePoint(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower, except the run 0x139-0x148 and 0x179-0x17E
    // where odd is upper.
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;  // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Decodes one UTF-8 sequence of up to two bytes; longer or broken ones are passed through as bytes.
std::size_t Decode(std::string_view text, std::size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < text.size()) {
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    if ((b1 & 0xC0) == 0x80) {
      c = (char32_t(b0 & 0x1F) << 6) | (b1 & 0x3F);
      return 2;
    }
  }
  c = 0xFFFFFFFF;  // not a decoded letter: copy the byte
  return 1;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters of a text as units: a decoded two-byte letter or a single byte.
std::vector<std::string> Units(std::string_view text) {
  std::vector<std::string> units;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    const std::size_t n = Decode(text, i, c);
    std::size_t len = n;
    // Keep the continuation bytes of longer sequences with their lead byte, so "?" counts one.
    if (n == 1) {
      const auto b0 = static_cast<unsigned char>(text[i]);
      std::size_t want = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 1;
      while (len < want && i + len < text.size() &&
             (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
        ++len;
    }
    units.push_back(UpperText(text.substr(i, len)));
    i += len;
  }
  return units;
}

}  // namespace

std::string UpperText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    const std::size_t n = Decode(text, i, c);
    if (c == 0xFFFFFFFF) {
      const char b = text[i];
      out += (b >= 'a' && b <= 'z') ? static_cast<char>(b - 32) : b;
    } else {
      Encode(UpperCodePoint(c), out);
    }
    i += n;
  }
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() == b.size() && a == b) return true;
  return UpperText(a) == UpperText(b);
}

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
