#pragma once
// File masks as in the original class library: "*" any run of characters, "?" one character,
// "[abc]" one of a set, "[a-z]" a range, "[!a-z]" anything but. Letters match without regard to
// case (also beyond ASCII); the mask must match the whole name.

#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exception.h"

namespace rtl {

// A mask that cannot be compiled ("[a-" with no closing bracket).
class EMaskException : public Exception {
  RTL_DECLARE_CLASS(EMaskException)
 public:
  using Exception::Exception;
};

class TMask {
 public:
  // Raises EMaskException ("'[a-' is an invalid mask at (1)") for a malformed mask.
  explicit TMask(std::string_view mask);
  bool Matches(std::string_view fileName) const;

 private:
  struct Token {
    enum class Kind { Literal, AnyChar, AnyRun, Set } kind;
    char32_t literal = 0;                               // folded
    std::vector<std::pair<char32_t, char32_t>> ranges;  // folded, for sets
    bool negated = false;
    bool MatchesOne(char32_t folded) const;
  };
  std::vector<Token> tokens_;
};

bool MatchesMask(std::string_view fileName, std::string_view mask);

}  // namespace rtl
