#pragma once
// The look-up of a fault address in the add-in library's linker map (the Borland layout: "Detailed
// map", "Publics by Value", "Line numbers"). The map is a text file; the answer is defined by a
// text search: in a section, the first place where the address appears as 8 upper-case
// hexadecimal digits, and failing that the same for the address one lower, and so on down to 0.
// Around that place the map holds the source line and file (in "Line numbers") or the function
// (in "Publics by Value").
//
// Searching the text once per lower address takes time in proportion to the distance to the
// nearest symbol. Instead each section is indexed once: every place where 8 upper-case hex digits
// stand in a row, with the first place of each value, sorted by value. The nearest address at or
// below the fault is then one binary search, and the answer is the same place the text search
// stops at.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qrv {

class TQRVMapFile {
 public:
  // Asked between the steps of a look-up and of indexing; false ends the look-up (the user
  // cancelled). What was found before stays in the result.
  using TKeepGoing = std::function<bool()>;

  struct TLocation {
    std::string UnitAndLine;   // "Unit: " + source file + " Line: " + line, or empty
    std::string FunctionName;  // empty when not found
  };

  explicit TQRVMapFile(std::string Text);

  // Address is in the map's form (image offset minus 0x1000). An index that is cut short by
  // KeepGoing is dropped and built again by the next look-up.
  TLocation Lookup(std::uint32_t Address, const TKeepGoing& KeepGoing = {});

 private:
  // The first place of each 8-digit value in one section, sorted by value: value in the high 32
  // bits, offset in the section in the low 32 bits.
  struct TSectionIndex {
    std::size_t Begin = 0, End = 0;  // the section in Text_
    bool Built = false;
    std::vector<std::uint64_t> Places;
    // "Line numbers" only: offsets of every "(" whose pair names a file, with that file name.
    std::vector<std::pair<std::uint32_t, std::string>> FileNames;
  };

  bool Build(TSectionIndex& Index, bool WithFileNames, const TKeepGoing& KeepGoing);
  // The offset in the section where the text search for Address stops, or -1.
  static std::int64_t Find(const TSectionIndex& Index, std::uint32_t Address);

  std::string Text_;
  bool HasLines_ = false, HasPublics_ = false;
  TSectionIndex Lines_, Publics_;
};

}  // namespace qrv
