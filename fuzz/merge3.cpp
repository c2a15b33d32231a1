// Arbitrary triples of texts (base, database, local; split at NUL bytes) through the three-way
// merge: a side that did not change gives the other side, the same change on both sides is no
// conflict, swapping the sides gives the same merge when nothing conflicts (and as many conflicts
// when something does), and every conflict is written as one block.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "sourcesafe/Merge.h"

namespace {

using fuzz::Check;

// The text in the form the merge writes: LF breaks, one after every line, no CR before a break.
std::string Normal(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.append(line);
    out += '\n';
    start = end + 1;
  }
  return out;
}

std::size_t CountLines(const std::string& text, std::string_view line) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(line, at)) != std::string::npos; at += line.size()) {
    if ((at == 0 || text[at - 1] == '\n') && text.compare(at + line.size(), 1, "\n") == 0) {
      ++count;
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string parts[3];
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    const std::size_t end = k < 2 ? input.find('\0', start) : std::string_view::npos;
    parts[k] = Normal(input.substr(std::min(start, input.size()),
                                   end == std::string_view::npos ? input.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::string& base = parts[0];
  const std::string& one = parts[1];
  const std::string& two = parts[2];

  Check(sourcesafe::Merge3(base, one, base).text == one);
  Check(sourcesafe::Merge3(base, base, two).text == two);
  const sourcesafe::TMergeResult same = sourcesafe::Merge3(base, one, one);
  Check(same.conflicts == 0 && same.text == one);

  const sourcesafe::TMergeResult forward = sourcesafe::Merge3(base, one, two);
  const sourcesafe::TMergeResult backward = sourcesafe::Merge3(base, two, one);
  Check(forward.conflicts == backward.conflicts);
  if (forward.conflicts == 0) Check(forward.text == backward.text);
  // Each conflict opens, separates and closes a block (the texts may hold such lines too).
  const std::size_t given = CountLines(base + one + two, sourcesafe::kConflictOpen);
  const std::size_t opened = CountLines(forward.text, sourcesafe::kConflictOpen);
  Check(opened >= static_cast<std::size_t>(forward.conflicts) &&
        opened <= static_cast<std::size_t>(forward.conflicts) + given);
  return 0;
}
