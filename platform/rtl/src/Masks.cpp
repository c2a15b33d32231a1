/*
 * Compiles a wildcard mask into tokens and matches file names against them. Both sides are turned
 * into lower-case code points first, so case makes no difference and '?' takes one character
 * however many bytes it has. The constructor does all the checking and raises EMaskException,
 * which leaves Matches with a well-formed token list to walk.
 */
#include "rtl/Masks.h"

#include "rtl/Strings.h"

namespace rtl {

RTL_DEFINE_ABSTRACT_CLASS(EMaskException, Exception)

namespace {

std::vector<char32_t> FoldedCodePoints(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const auto ch = DecodeUtf8(s, pos);
    out.push_back(UnicodeLower(ch.code));
    pos += ch.length;
  }
  return out;
}

}  // namespace

// Expects a folded character, as literals and ranges are stored folded. For "[!a-c]", 'b' is in
// the set and negated is true, so the result is false. A star answers false because Matches
// handles it before asking.
bool TMask::Token::MatchesOne(char32_t folded) const {
  switch (kind) {
    case Kind::Literal:
      return folded == literal;
    case Kind::AnyChar:
      return true;
    case Kind::Set: {
      bool inSet = false;
      for (const auto& [low, high] : ranges) {
        if (folded >= low && folded <= high) inSet = true;
      }
      return inSet != negated;
    }
    case Kind::AnyRun:
      break;
  }
  return false;
}

TMask::TMask(std::string_view mask) {
  const std::vector<char32_t> chars = FoldedCodePoints(mask);
  // Takes a zero-based position and reports it one-based: in "[a-]" the '-' is at 2 and the
  // message says 3. It throws, so code after a call can rely on the condition having been false.
  auto invalid = [&](std::size_t at) {
    throw EMaskException("'" + std::string(mask) + "' is an invalid mask at (" +
                         std::to_string(at + 1) + ")");
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '*') {
      // Runs of stars match what one star matches.
      if (tokens_.empty() || tokens_.back().kind != Token::Kind::AnyRun) {
        tokens_.push_back({Token::Kind::AnyRun});
      }
    } else if (c == '?') {
      tokens_.push_back({Token::Kind::AnyChar});
    } else if (c == '[') {
      const std::size_t open = i;
      Token set{Token::Kind::Set};
      ++i;
      if (i < chars.size() && chars[i] == '!') {
        set.negated = true;
        ++i;
      }
      bool closed = false;
      for (; i < chars.size(); ++i) {
        if (chars[i] == ']') {
          closed = true;
          break;
        }
        // A single character is stored as a range with equal ends. For "a-f" the index moves on to
        // the 'f', and the loop then steps past it.
        char32_t low = chars[i], high = chars[i];
        if (i + 1 < chars.size() && chars[i + 1] == '-') {
          if (i + 2 >= chars.size() || chars[i + 2] == ']') invalid(i + 1);  // "[a-" or "[a-]"
          high = chars[i + 2];
          if (high < low) invalid(i + 2);
          i += 2;
        }
        set.ranges.emplace_back(low, high);
      }
      if (!closed) invalid(open);
      if (set.ranges.empty()) invalid(i);  // "[]" or "[!]"
      tokens_.push_back(std::move(set));
    } else {
      tokens_.push_back({Token::Kind::Literal, c});
    }
  }
}

bool TMask::Matches(std::string_view fileName) const {
  const std::vector<char32_t> name = FoldedCodePoints(fileName);
  // Greedy matching with one backtrack point: the last star seen.
  std::size_t t = 0, n = 0;
  // With "*ab" and "aab", the star first takes nothing, 'a' matches and 'b' fails on the second
  // 'a'. The star then takes one character and the rest fits. A later star replaces the remembered
  // one, since what follows it can be tried from any further position.
  std::size_t starToken = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) {
      starToken = t++;
      starName = n;
    } else if (t < tokens_.size() && tokens_[t].MatchesOne(name[n])) {
      ++t;
      ++n;
    } else if (starToken != std::string::npos) {
      t = starToken + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) ++t;
  return t == tokens_.size();
}

// Compiles the mask on each call; to test many names against one mask, keep a TMask and call
// Matches.
bool MatchesMask(std::string_view fileName, std::string_view mask) {
  return TMask(mask).Matches(fileName);
}

}  // namespace rtl
