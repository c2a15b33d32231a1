#pragma once
// The map-file look-up written as the plain text search it is defined by: per section, search for
// the address as 8 upper-case hex digits, then for the address one lower, and so on. Slow in
// proportion to the distance to the nearest symbol; the tests and the benchmark compare the
// indexed look-up with it.

#include <cstdint>
#include <cstdio>
#include <string>

namespace qrv::reference {

struct TFound {
  std::string UnitAndLine, FunctionName;
};

inline std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// The place of the address, or of the nearest one below it, in s (-1: none down to 0).
inline long DescendingFind(const std::string& s, std::uint32_t address) {
  for (std::int64_t a = address; a >= 0; --a) {
    std::size_t p = s.find(Hex8(static_cast<std::uint32_t>(a)));
    if (p != std::string::npos) return static_cast<long>(p);
  }
  return -1;
}

inline std::string Trim(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.erase(0, 1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

inline TFound Search(const std::string& map, std::uint32_t address) {
  TFound found;
  const std::size_t lines = map.find("Line numbers"), publics = map.find("Publics by Value");
  if (lines != std::string::npos) {
    const std::string s = map.substr(lines);
    long p = DescendingFind(s, address);
    if (p >= 0) {
      std::string line = Trim(s.substr(p >= 12 ? p - 12 : 0, 7));
      std::string file;
      for (long i = p; i >= 0 && file.empty(); --i) {
        if (s[i] != '(') continue;
        std::string window = s.substr(i >= 1 ? i - 1 : 0, 255);
        std::size_t l = window.find('('), r = window.find(')');
        if (l != std::string::npos && r != std::string::npos && r > l + 1)
          file = window.substr(l + 1, r - l - 1);
      }
      found.UnitAndLine = "Unit: " + file + " Line: " + line;
    }
  }
  if (publics != std::string::npos) {
    const std::string s = lines == std::string::npos ? map.substr(publics)
                          : lines > publics          ? map.substr(publics, lines - publics)
                                                     : std::string();
    long p = DescendingFind(s, address);
    if (p >= 0 && static_cast<std::size_t>(p) + 9 < s.size()) {
      std::string name = s.substr(p + 9);
      name = name.substr(0, name.find_first_of("\r\n"));
      while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.erase(0, 1);
      found.FunctionName = name;
    }
  }
  return found;
}

}  // namespace qrv::reference
