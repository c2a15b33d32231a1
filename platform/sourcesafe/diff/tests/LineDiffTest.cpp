#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DiffPanes.h"
#include "MyersDiff.h"
#include "ssdiff/LineDiff.h"
#include "ssdiff/TextLines.h"

namespace {

using ssdiff::DiffLines;
using ssdiff::TDiffHunk;
using ssdiff::TDiffOptions;

std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

// Checks that the hunks are a valid edit script (in order, not touching, unchanged lines equal)
// and returns the number of inserted plus deleted lines.
std::size_t CheckScript(const std::vector<std::string>& a, const std::vector<std::string>& b,
                        const std::vector<TDiffHunk>& hunks, const TDiffOptions& options) {
  std::size_t i = 0, j = 0, edits = 0;
  auto same = [&](std::size_t untilA) {
    while (i < untilA) {
      EXPECT_LT(j, b.size());
      if (j >= b.size()) return;
      EXPECT_TRUE(ssdiff::LinesEqual(a[i], b[j], options)) << "line " << i << " / " << j;
      ++i, ++j;
    }
  };
  for (std::size_t k = 0; k < hunks.size(); ++k) {
    const TDiffHunk& h = hunks[k];
    EXPECT_TRUE(h.LeftCount > 0 || h.RightCount > 0);
    if (k > 0) {
      EXPECT_GT(h.LeftStart, i) << "hunks touch";
    }
    same(h.LeftStart);
    EXPECT_EQ(j, h.RightStart);
    i += h.LeftCount;
    j += h.RightCount;
    edits += h.LeftCount + h.RightCount;
  }
  same(a.size());
  EXPECT_EQ(i, a.size());
  EXPECT_EQ(j, b.size());
  return edits;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> RandomLines(std::mt19937& rng, int maxLength, int alphabet) {
  std::vector<std::string> lines(std::uniform_int_distribution<int>(0, maxLength)(rng));
  for (auto& line : lines) line = std::string(1, 'a' + rng() % alphabet);
  return lines;
}

TEST(DiffLines, HandMadePairsGiveTheExpectedHunks) {
  const struct {
    std::vector<std::string> a, b;
    std::vector<TDiffHunk> hunks;
  } cases[] = {
      {{}, {}, {}},
      {{"x"}, {"x"}, {}},
      {{}, {"x", "y"}, {{0, 0, 0, 2}}},
      {{"x", "y"}, {}, {{0, 2, 0, 0}}},
      {{"a", "b", "c"}, {"a", "B", "c"}, {{1, 1, 1, 1}}},
      {{"a", "b"}, {"n", "a", "b"}, {{0, 0, 0, 1}}},
      {{"a", "b"}, {"a", "b", "n"}, {{2, 0, 2, 1}}},
      {{"a", "b", "c", "d"}, {"a", "d"}, {{1, 2, 1, 0}}},
      {{"a", "b", "c", "d", "e"}, {"a", "X", "c", "Y", "Z", "e"}, {{1, 1, 1, 1}, {3, 1, 3, 2}}},
      {{"p", "q"}, {"r", "s", "t"}, {{0, 2, 0, 3}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DiffLines(Views(c.a), Views(c.b)), c.hunks) << Join(c.a) << "--\n" << Join(c.b);
  }
}

TEST(DiffLines, OptionsDecideWhatCountsAsEqual) {
  const std::vector<std::string> a{"begin", "  x := 1;", "END;"};
  const std::vector<std::string> b{"begin", "x:=1;\t", "end;"};
  EXPECT_EQ(DiffLines(Views(a), Views(b)).size(), 1u);
  EXPECT_EQ(DiffLines(Views(a), Views(b), {.IgnoreBlanks = true}),
            (std::vector<TDiffHunk>{{2, 1, 2, 1}}));
  EXPECT_TRUE(DiffLines(Views(a), Views(b), {.IgnoreBlanks = true, .IgnoreCase = true}).empty());
  EXPECT_FALSE(ssdiff::LinesEqual("ab", "a b", {}));
  EXPECT_TRUE(ssdiff::LinesEqual("ab", " a\tb ", {.IgnoreBlanks = true}));
  EXPECT_TRUE(ssdiff::LinesEqual("", " \t", {.IgnoreBlanks = true}));
  EXPECT_FALSE(ssdiff::LinesEqual("a", " \t", {.IgnoreBlanks = true}));
}

// Many small random pairs over a few letters, so that lines repeat and the search has choices:
// the script is valid and exactly minimal.
TEST(DiffLines, RandomSmallPairsGiveMinimalScripts) {
  std::mt19937 rng(20261217);
  for (int round = 0; round < 4000; ++round) {
    const int alphabet = 2 + round % 4;
    const auto a = RandomLines(rng, 14, alphabet);
    const auto b = RandomLines(rng, 14, alphabet);
    const TDiffOptions options{.Minimal = round % 2 == 0};
    const std::size_t edits = CheckScript(a, b, DiffLines(Views(a), Views(b), options), options);
    ASSERT_EQ(edits, ssdiff::testing::MinimalEditCount(Join(a), Join(b), options))
        << Join(a) << "--\n"
        << Join(b);
  }
}

// Edits scattered over a longer file of repeating lines: still minimal, as the search stays
// below its cost limit.
TEST(DiffLines, EditedFilesOfRepeatingLinesGiveMinimalScripts) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> a(400);
    for (auto& line : a) line = "line " + std::to_string(rng() % 40);
    std::vector<std::string> b;
    for (const auto& line : a) {
      const unsigned roll = rng() % 100;
      if (roll < 5) continue;                                              // deleted
      b.push_back(roll < 10 ? "new " + std::to_string(rng() % 5) : line);  // changed or kept
      if (roll >= 97) b.push_back("line " + std::to_string(rng() % 40));   // inserted
    }
    const std::size_t edits = CheckScript(a, b, DiffLines(Views(a), Views(b)), {});
    ASSERT_EQ(edits, ssdiff::testing::MinimalEditCount(Join(a), Join(b), {}));
  }
}

// The lines of each side that the comparison left unchanged: a valid script keeps the same ones.
template <class... Limits>
std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> KeptAfterMarking(
    const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, Limits... limits) {
  std::vector<char> changedA(a.size(), 0), changedB(b.size(), 0);
  ssdiff::detail::TMyersDiff(a.data(), static_cast<int>(a.size()), b.data(),
                             static_cast<int>(b.size()), false, limits...)
      .MarkChanges(changedA.data(), changedB.data());
  std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> kept;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!changedA[i]) kept.first.push_back(a[i]);
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!changedB[j]) kept.second.push_back(b[j]);
  return kept;
}

// A search cut short after one step must still give a valid script, on every kind of input.
TEST(MyersDiff, HeuristicSplitsStayValid) {
  std::mt19937 rng(99);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint32_t> a(rng() % 30), b(rng() % 30);
    for (auto& x : a) x = rng() % 3;
    for (auto& y : b) y = rng() % 3;
    const auto [keptA, keptB] = KeptAfterMarking(a, b, 1 + round % 3);
    ASSERT_EQ(keptA, keptB) << "round " << round;
  }
}

// Once the comparison hurries (here after its first step) every search stops early: the script
// stays valid on inputs large enough for that to happen many times.
TEST(MyersDiff, HurriedSearchesStayValid) {
  std::mt19937 rng(3);
  for (int round = 0; round < 6; ++round) {
    std::vector<std::uint32_t> a(1000 + rng() % 3000), b(1000 + rng() % 3000);
    for (auto& x : a) x = rng() % (2 + round);
    for (auto& y : b) y = rng() % (2 + round);
    const auto [keptA, keptB] = KeptAfterMarking(a, b, 0, 1);
    ASSERT_EQ(keptA, keptB) << "round " << round;
    EXPECT_GT(keptA.size(), 0u);
  }
}

// Files of a few distinct lines: shuffled, the comparison gives a valid script (it may hurry);
// edited only here and there, it still finds the minimal one.
TEST(DiffLines, FilesOfFewDistinctLines) {
  std::mt19937 rng(64);
  std::vector<std::string> pool(64);
  for (std::size_t k = 0; k < pool.size(); ++k) pool[k] = "pool line " + std::to_string(k);
  std::vector<std::string> a(30000), b(30000);
  for (auto& line : a) line = pool[rng() % pool.size()];
  for (auto& line : b) line = pool[rng() % pool.size()];
  CheckScript(a, b, DiffLines(Views(a), Views(b)), {});

  std::vector<std::string> edited = a;
  std::size_t changes = 0;
  for (std::size_t i = 0; i < edited.size(); i += 50 + rng() % 100) {
    edited[i] = "changed " + std::to_string(i);
    ++changes;
  }
  // Each changed line is new, so no script keeps it: one deletion and one insertion each.
  EXPECT_EQ(CheckScript(a, edited, DiffLines(Views(a), Views(edited)), {}), 2 * changes);
}

}  // namespace
