// Arbitrary difference outputs applied to arbitrary pairs of files (the input split at NUL bytes:
// left text, right text, output) through the difference window's line model: both panes end as
// long, each file's lines stand once and in order, every line is found at its row, a filler
// stands only opposite a line, and no more entries are counted than the output has lines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "addin/viewers/TDiffOutput.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = std::min(input.find('\0'), input.size());
  const std::string_view rest = input.substr(std::min(first + 1, input.size()));
  const std::size_t second = std::min(rest.find('\0'), rest.size());
  const std::string_view output = rest.substr(std::min(second + 1, rest.size()));

  qrv::TDiffRows left, right;
  left.LoadText(std::string(input.substr(0, first)));
  right.LoadText(std::string(rest.substr(0, second)));
  const int lines = static_cast<int>(std::count(output.begin(), output.end(), '\n') +
                                     std::count(output.begin(), output.end(), '\r') + 1);
  int misfits = -1;
  const int count = qrv::ApplyDiffOutput(
      output, qrv::TDiffKeywords::Make("Change:", "Ins:", "Del:"), left, right, &misfits);
  Check(count >= 0 && count <= lines && misfits >= 0 && misfits <= count);
  Check(left.Count() == right.Count());
  for (const qrv::TDiffRows* pane : {&left, &right}) {
    int next = 1;
    for (int row = 0; row < pane->Count(); ++row) {
      if (pane->IsFiller(row)) continue;
      Check(pane->LineNumber(row) == next);
      Check(pane->FindRow(next) == row);
      ++next;
    }
    Check(next == pane->LineCount() + 1);
  }
  for (int row = 0; row < left.Count(); ++row) {
    Check(!(left.IsFiller(row) && right.IsFiller(row)));
    Check(left.Kind(row) == right.Kind(row));
    if (left.Kind(row) == qrv::lkInserted) Check(left.IsFiller(row) && !right.IsFiller(row));
    if (left.Kind(row) == qrv::lkDeleted) Check(!left.IsFiller(row) && right.IsFiller(row));
  }
  return 0;
}
