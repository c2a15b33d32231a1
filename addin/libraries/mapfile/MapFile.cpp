// Writes an add-in library's linker map in the Borland layout that the error report reads:
//
//   mapfile <symbols> <line table> <source root> <map file>
//
// <symbols> is `nm -n -C --defined-only` of the library, <line table> `objdump --dwarf=decodedline`
// of it. The map has a segment list, "Detailed map of segments" (one line per source unit),
// "Publics by Value" (every code symbol) and "Line numbers for Unit(File) segment .text" (the line
// table of each source file under <source root>). Addresses are "0001:" and the image offset minus
// 0x1000 as 8 upper-case hexadecimal digits; lines end in CR LF.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kImageBase = 0x1000;
constexpr const char* kEol = "\r\n";

struct TPublic {
  std::uint64_t address;
  std::string name;
};

struct TLine {
  int line;
  std::uint64_t address;
};

std::string Hex8(std::uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
  return text;
}

std::string Address(std::uint64_t value) { return "0001:" + Hex8(value); }

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string UnitName(const std::string& path) {
  std::string base = BaseName(path);
  return base.substr(0, base.find('.'));
}

// Code symbols from nm: "<hex address> <type> <name>".
std::vector<TPublic> ReadPublics(std::istream& in) {
  std::vector<TPublic> publics;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string address, type;
    if (!(fields >> address >> type) || type.size() != 1 ||
        std::string("TtWw").find(type[0]) == std::string::npos)
      continue;
    std::string name;
    std::getline(fields >> std::ws, name);
    std::uint64_t value = std::stoull(address, nullptr, 16);
    if (value < kImageBase || name.empty()) continue;
    publics.push_back({value - kImageBase, name});
  }
  std::sort(publics.begin(), publics.end(), [](const TPublic& a, const TPublic& b) {
    return a.address != b.address ? a.address < b.address : a.name < b.name;
  });
  publics.erase(std::unique(publics.begin(), publics.end(),
                            [](const TPublic& a, const TPublic& b) {
                              return a.address == b.address && a.name == b.name;
                            }),
                publics.end());
  return publics;
}

// Line tables from objdump's decoded lines: a "<path>:" line names the file of the rows after it;
// a row is "<file name> <line> 0x<address> ...". Only files under root are kept.
std::map<std::string, std::vector<TLine>> ReadLines(std::istream& in, const std::string& root) {
  std::map<std::string, std::vector<TLine>> files;
  std::string current;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.back() == ':' && line.find(' ') == std::string::npos) {
      current = line.substr(0, line.size() - 1);
      continue;
    }
    if (current.rfind(root, 0) != 0) continue;
    std::istringstream fields(line);
    std::string name, number, address;
    if (!(fields >> name >> number >> address) || address.rfind("0x", 0) != 0) continue;
    if (number.find_first_not_of("0123456789") != std::string::npos) continue;
    std::uint64_t value = std::stoull(address, nullptr, 16);
    if (value < kImageBase) continue;
    files[current].push_back({std::stoi(number), value - kImageBase});
  }
  for (auto& [file, lines] : files) {
    std::sort(lines.begin(), lines.end(), [](const TLine& a, const TLine& b) {
      return a.address != b.address ? a.address < b.address : a.line < b.line;
    });
    // One row per address: the first line the table gives for it.
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [](const TLine& a, const TLine& b) { return a.address == b.address; }),
                lines.end());
  }
  return files;
}

void WriteMap(std::ostream& out, const std::vector<TPublic>& publics,
              const std::map<std::string, std::vector<TLine>>& files) {
  std::uint64_t end = publics.empty() ? 0 : publics.back().address + 1;
  out << kEol << " Start         Length     Name                   Class" << kEol;
  out << " " << Address(0) << " " << Hex8(end) << "H .text                   CODE" << kEol;
  out << kEol << kEol << "Detailed map of segments" << kEol << kEol;
  for (const auto& [file, lines] : files) {
    if (lines.empty()) continue;
    std::uint64_t first = lines.front().address, last = lines.back().address;
    std::string unit = UnitName(file);
    unit.resize(std::max<std::size_t>(unit.size(), 8), ' ');
    out << " " << Address(first) << " " << Hex8(last - first + 1)
        << " C=CODE     S=.text    G=(none)   M=" << unit << " ACBP=A9" << kEol;
  }
  out << kEol << kEol << "  Address         Publics by Value" << kEol << kEol;
  for (const TPublic& p : publics) out << " " << Address(p.address) << "       " << p.name << kEol;
  for (const auto& [file, lines] : files) {
    if (lines.empty()) continue;
    out << kEol << kEol << "Line numbers for " << UnitName(file) << "(" << BaseName(file)
        << ") segment .text" << kEol << kEol;
    // Four entries a row, each "%6d 0001:%08X".
    for (std::size_t i = 0; i < lines.size(); ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "%6d", lines[i].line);
      out << number << " " << Address(lines[i].address);
      if (i % 4 == 3 || i + 1 == lines.size()) out << kEol;
    }
  }
  out << kEol;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "Usage: mapfile <symbols> <line table> <source root> <map file>\n";
    return 2;
  }
  std::ifstream symbols(argv[1]), lineTable(argv[2]);
  if (!symbols || !lineTable) {
    std::cerr << "mapfile: cannot read " << (symbols ? argv[2] : argv[1]) << "\n";
    return 1;
  }
  try {
    std::vector<TPublic> publics = ReadPublics(symbols);
    std::map<std::string, std::vector<TLine>> files = ReadLines(lineTable, argv[3]);
    std::ofstream map(argv[4], std::ios::binary);
    WriteMap(map, publics, files);
    if (!map) {
      std::cerr << "mapfile: cannot write " << argv[4] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "mapfile: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
