#pragma once
// Text helpers shared by the Windows services: upper case as the Windows file system folds
// names, and wildcard matching. (Names compare with rtl::SameText.)

#include <string>
#include <string_view>

namespace win::detail {

// Upper case of UTF-8 text, letters beyond ASCII included (rtl's AnsiUpperCase).
std::string UpperText(std::string_view text);

// Windows wildcards: "*" any run, "?" one character (a UTF-8 sequence counts as one); letters
// without regard to case.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// Splits at any of the separators, dropping empty parts.
template <typename Fn>
void ForEachPart(std::string_view text, std::string_view separators, Fn&& fn) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) fn(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace win::detail
