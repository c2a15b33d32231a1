/*
 * Checks how a text is cut into lines, once against a table of hand-made cases and once against a
 * plain reference splitter on random texts. Both go through a helper that also compares the two
 * ways of holding lines, views and offsets.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ssdiff/TextLines.h"

namespace {

using Lines = std::vector<std::string>;

// The lines as views; the offsets of TTextLines must give the same.
Lines Split(std::string_view text) {
  Lines lines;
  for (std::string_view line : ssdiff::SplitLines(text)) lines.emplace_back(line);
  const ssdiff::TTextLines offsets(text);
  Lines fromOffsets;
  for (std::size_t i = 0; i < offsets.size(); ++i) fromOffsets.emplace_back(offsets[i]);
  EXPECT_EQ(fromOffsets, lines) << "text: " << text;
  return lines;
}

TEST(SplitLines, BreaksAtCrLfLfAndLoneCrLikeTheWindow) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  // Only CR directly followed by LF is one break: "a\r\r\nb" has a lone CR and then a pair, while
  // LF CR counts as two breaks. The NUL case needs its explicit length to get past the zero byte.
  for (const auto& c : cases) {
    EXPECT_EQ(Split(c.text), c.lines) << "text: " << c.text;
  }
}

// The line breaks of the string lists that load files: CR, LF, or CR LF.
Lines ReferenceSplit(const std::string& text) {
  Lines lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
    // Taking an optional CR before an optional LF consumes a pair in one pass, but leaves the CR
    // of LF CR for the next.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

TEST(SplitLines, AgreesWithTheStringListsOnRandomBreaks) {
  std::mt19937 rng(5);
  for (int round = 0; round < 5000; ++round) {
    std::string text(rng() % 12, 'x');
    for (char& c : text) c = "ab\r\n"[rng() % 4];
    ASSERT_EQ(Split(text), ReferenceSplit(text)) << round;
  }
}

}  // namespace
