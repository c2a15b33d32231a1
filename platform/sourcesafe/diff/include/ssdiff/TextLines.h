#pragma once
// Splitting a text into lines the way the difference window loads a file: a line ends at CR LF,
// LF or a lone CR; a break at the very end adds no empty line; the last line counts even without
// a break. Both SS.EXE and the window must number lines alike, or their rows would not meet.

#include <string_view>
#include <vector>

namespace ssdiff {

// Views into `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace ssdiff
