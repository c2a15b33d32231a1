// The difference window reads SS.EXE's output, so the output on ordinary pairs of files is fixed:
// each generated pair (source-like lines, edits spread over the file) must give exactly the
// output recorded here. Speed-ups of the comparison may change what it does on pathological
// input only.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ssdiff/DiffWriter.h"
#include "ssdiff/LineDiff.h"
#include "ssdiff/TextLines.h"

namespace {

struct TPairCase {
  const char* name;
  int lines;
  int permille;  // edited lines per thousand: changed, deleted or followed by a new line
  int distinct;  // statements are drawn from this many; fewer gives more repeated lines
  int moves;     // blocks of lines cut and pasted elsewhere
  bool noise;    // blanks and letter case changed on unedited lines (for the ignore options)
  ssdiff::TDiffOptions options;
  std::uint64_t digest;  // FNV-1a of the whole output
};

// Only rng() and %: the same sequence on every standard library.
class TPairMaker {
 public:
  explicit TPairMaker(const TPairCase& c) : case_(c), rng_(static_cast<std::uint32_t>(c.lines)) {}

  std::string Line() {
    static const char* const common[] = {"",          "begin",        "end;",          "  end;",
                                         "  try",     "  finally",    "    Exit;",     "var",
                                         "  I: Int;", "  inherited;", "  Result := 0;"};
    if (rng_() % 4 == 0) return common[rng_() % (sizeof common / sizeof *common)];
    return "  FValue" + std::to_string(rng_() % static_cast<std::uint32_t>(case_.distinct)) +
           " := Compute(" + std::to_string(rng_() % 7) + ");";
  }

  std::string Noisy(std::string line) {
    if (rng_() % 5 != 0) return line;
    if (rng_() % 2 == 0) return "\t" + line + "  ";
    for (char& c : line) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    return line;
  }

  void Make(std::string& left, std::string& right) {
    std::vector<std::string> a, b;
    for (int i = 0; i < case_.lines; ++i) {
      const std::string line = Line();
      a.push_back(line);
      if (static_cast<int>(rng_() % 1000) >= case_.permille) {
        b.push_back(case_.noise ? Noisy(line) : line);
        continue;
      }
      switch (rng_() % 3) {
        case 0:
          b.push_back(Line());  // changed
          break;
        case 1:
          break;  // deleted
        default:
          b.push_back(line);
          b.push_back(Line());  // a line inserted after it
      }
    }
    for (int k = 0; k < case_.moves && b.size() > 100; ++k) {
      const std::size_t length = 5 + rng_() % 40;
      const std::size_t from = rng_() % (b.size() - length);
      std::vector<std::string> block(b.begin() + static_cast<std::ptrdiff_t>(from),
                                     b.begin() + static_cast<std::ptrdiff_t>(from + length));
      b.erase(b.begin() + static_cast<std::ptrdiff_t>(from),
              b.begin() + static_cast<std::ptrdiff_t>(from + length));
      const std::size_t to = rng_() % b.size();
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(to), block.begin(), block.end());
    }
    for (const std::string& line : a) left += line + "\r\n";
    for (const std::string& line : b) right += line + "\r\n";
  }

 private:
  const TPairCase& case_;
  std::mt19937 rng_;
};

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
  return text;
}

class OrdinaryPairs : public ::testing::TestWithParam<TPairCase> {};

TEST_P(OrdinaryPairs, GiveTheRecordedOutput) {
  const TPairCase& c = GetParam();
  std::string left, right;
  TPairMaker(c).Make(left, right);
  // Views of the lines, as the merge uses them, and offsets, as SS.EXE does.
  const auto leftViews = ssdiff::SplitLines(left);
  const auto rightViews = ssdiff::SplitLines(right);
  std::string out;
  ssdiff::WriteSourceSafeDiff(out, "C:\\Old.pas", "C:\\New.pas",
                              ssdiff::DiffLines(leftViews, rightViews, c.options), leftViews,
                              rightViews);
  EXPECT_EQ(Hex(Fnv1a(out)), Hex(c.digest)) << out.size() << " bytes of output";

  const ssdiff::TTextLines leftLines(left), rightLines(right);
  std::string fromOffsets;
  ssdiff::WriteSourceSafeDiff(fromOffsets, "C:\\Old.pas", "C:\\New.pas",
                              ssdiff::DiffLines(leftLines, rightLines, c.options), leftLines,
                              rightLines);
  EXPECT_TRUE(fromOffsets == out);
}

constexpr ssdiff::TDiffOptions kExact{};
constexpr ssdiff::TDiffOptions kBlanks{.IgnoreBlanks = true};
constexpr ssdiff::TDiffOptions kCase{.IgnoreCase = true};

INSTANTIATE_TEST_SUITE_P(
    Table, OrdinaryPairs,
    ::testing::Values(
        TPairCase{"Tiny", 40, 100, 1000, 0, false, kExact, 0xB71F2226B1BB272B},
        TPairCase{"Small5Percent", 300, 50, 1000, 0, false, kExact, 0xF34B4D6200B9904C},
        TPairCase{"Unit1Percent", 2000, 10, 100000, 0, false, kExact, 0x8F9F942403F9D4F8},
        TPairCase{"Unit10Percent", 2001, 100, 100000, 0, false, kExact, 0x6A9D469604864887},
        TPairCase{"Unit30Percent", 2002, 300, 100000, 0, false, kExact, 0x5FD47A7BB19D2685},
        TPairCase{"RepeatedStatements", 5000, 20, 100, 0, false, kExact, 0x8A5EE03F26D38DC5},
        TPairCase{"MovedBlocks", 5001, 5, 100000, 12, false, kExact, 0x7AFAC1AF752D8C11},
        TPairCase{"IgnoreBlanks", 3000, 50, 1000, 0, true, kBlanks, 0x670B9E976FAE76F4},
        TPairCase{"IgnoreCase", 3001, 50, 1000, 0, true, kCase, 0xC7CFAA21DF68F49C},
        TPairCase{"Large1Percent", 20000, 10, 100000, 0, false, kExact, 0x4E59A18AD8FEE1BB},
        TPairCase{"Large5PercentRepeated", 20001, 50, 300, 3, false, kExact, 0xAED418973556070F},
        TPairCase{"Huge1Percent", 100000, 10, 100000, 0, false, kExact, 0x937DD5E583C4DE5B}),
    [](const ::testing::TestParamInfo<TPairCase>& info) { return info.param.name; });

}  // namespace
