#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ssdiff/TextLines.h"

namespace {

using Lines = std::vector<std::string>;

Lines Split(std::string_view text) {
  Lines lines;
  for (std::string_view line : ssdiff::SplitLines(text)) lines.emplace_back(line);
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
  for (const auto& c : cases) {
    EXPECT_EQ(Split(c.text), c.lines) << "text: " << c.text;
  }
}

}  // namespace
