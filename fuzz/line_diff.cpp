// Arbitrary pairs of texts (split at the first NUL byte; the first byte picks the options)
// through the difference library: the hunks are a valid edit script under the options, the lines
// as offsets give the same hunks and output as the lines as views, and the output has one entry
// for each changed, deleted or inserted line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ssdiff/DiffWriter.h"
#include "ssdiff/LineDiff.h"
#include "ssdiff/TextLines.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ssdiff::TDiffOptions options{.IgnoreBlanks = (data[0] & 1) != 0,
                                     .IgnoreCase = (data[0] & 2) != 0,
                                     .Minimal = (data[0] & 4) != 0};
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = std::min(input.find('\0'), input.size());
  const std::string_view leftText = input.substr(0, cut);
  const std::string_view rightText = input.substr(std::min(cut + 1, input.size()));

  const auto left = ssdiff::SplitLines(leftText);
  const auto right = ssdiff::SplitLines(rightText);
  const auto hunks = ssdiff::DiffLines(left, right, options);

  // In order, never touching, and every line outside them equal to its partner.
  std::size_t i = 0, j = 0;
  for (std::size_t k = 0; k < hunks.size(); ++k) {
    const ssdiff::TDiffHunk& h = hunks[k];
    Check(h.LeftCount > 0 || h.RightCount > 0);
    Check(k == 0 ? h.LeftStart >= i : h.LeftStart > i);
    Check(h.LeftStart - i == h.RightStart - j);
    for (; i < h.LeftStart; ++i, ++j) Check(ssdiff::LinesEqual(left[i], right[j], options));
    i += h.LeftCount;
    j += h.RightCount;
  }
  Check(i <= left.size() && j <= right.size() && left.size() - i == right.size() - j);
  for (; i < left.size(); ++i, ++j) Check(ssdiff::LinesEqual(left[i], right[j], options));

  const ssdiff::TTextLines leftLines(leftText), rightLines(rightText);
  Check(leftLines.size() == left.size() && rightLines.size() == right.size());
  Check(ssdiff::DiffLines(leftLines, rightLines, options) == hunks);

  std::string fromViews, fromOffsets;
  ssdiff::WriteSourceSafeDiff(fromViews, "L", "R", hunks, left, right);
  ssdiff::WriteSourceSafeDiff(fromOffsets, "L", "R", hunks, leftLines, rightLines);
  Check(fromViews == fromOffsets);
  // Two header lines, a blank line when there are entries, and each entry (a change has two).
  std::size_t changes = 0;
  for (const ssdiff::TDiffHunk& h : hunks) changes += std::min(h.LeftCount, h.RightCount);
  const std::size_t expected =
      2 + (hunks.empty() ? 0 : 1 + ssdiff::CountDiffEntries(hunks) + changes);
  Check(static_cast<std::size_t>(std::count(fromViews.begin(), fromViews.end(), '\n')) == expected);
  return 0;
}
