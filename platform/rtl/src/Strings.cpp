/*
 * Provides case mapping, comparison, searching, trimming, integer parsing and quoting for strings
 * held as UTF-8 bytes. Two layers run side by side: the Unicode-aware functions go through
 * DecodeUtf8, a case mapper and, when building text, AppendUtf8, while the plain ones work byte by
 * byte and fold ASCII letters only. A byte that does not decode travels as a special code point
 * and comes out unchanged, so malformed input survives a case change. Integer parsing first splits
 * the text into sign, base and magnitude, then fits these to a width; the raising and defaulting
 * variants wrap the Try forms.
 */
#include "rtl/Strings.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "rtl/Exception.h"

namespace rtl {

namespace {

// Undecodable bytes 0x80..0xFF are carried as 0xDC80..0xDCFF, so byte 0xE9 becomes 0xDCE9. These
// values lie in the surrogate range, which DecodeUtf8 refuses as real characters, so the two
// cannot be confused.
constexpr char32_t kRawByteBase = 0xDC80;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// A range of alternating upper/lower pairs starting with an upper-case letter at `first`.
struct AlternatingRange {
  char32_t first, last;
  bool IsUpper(char32_t c) const { return (c - first) % 2 == 0; }
};

// Each range must begin on an upper-case letter, since IsUpper judges by the distance from its
// start: U+0139 is odd yet upper case because a range starts there. A run whose parity shifts
// needs an entry of its own.
constexpr AlternatingRange kAlternating[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x0182, 0x0185}, {0x01A0, 0x01A5}, {0x01CD, 0x01DC}, {0x01DE, 0x01EF}, {0x01F8, 0x021F},
    {0x0222, 0x0233}, {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE},
    {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};

// Single pairs outside the regular blocks (upper, lower).
struct CasePair {
  char32_t upper, lower;
};
constexpr CasePair kPairs[] = {
    {0x0178, 0x00FF},  // Ÿ ÿ
    {0x0386, 0x03AC}, {0x0388, 0x03AD}, {0x0389, 0x03AE}, {0x038A, 0x03AF},
    {0x038C, 0x03CC}, {0x038E, 0x03CD}, {0x038F, 0x03CE}, {0x04C0, 0x04CF},
};

}  // namespace

char32_t UnicodeUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
  // 0xFF is left out because its capital, U+0178, comes from kPairs, and 0xF7 because it is the
  // division sign.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;     // à..þ (ß has no single upper)
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;  // α..ϋ
  // Both small sigmas share one capital, so upper-casing and then lower-casing U+03C2 gives
  // U+03C3.
  if (c == 0x3C2) return 0x3A3;                                 // final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;                // ѐ..џ
  for (const auto& r : kAlternating) {
    if (c >= r.first && c <= r.last) {
      // U+0101 lies at distance 1 from 0x0100, so it counts as lower case and maps to U+0100.
      return r.IsUpper(c) ? c : c - 1;
    }
  }
  for (const auto& p : kPairs) {
    if (c == p.lower) return p.upper;
  }
  return c;
}

char32_t UnicodeLower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  // U+03A2 is an unassigned gap; without the exclusion it would turn into U+03C2, the final sigma.
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  for (const auto& r : kAlternating) {
    if (c >= r.first && c <= r.last) {
      return r.IsUpper(c) ? c + 1 : c;
    }
  }
  for (const auto& p : kPairs) {
    if (c == p.upper) return p.lower;
  }
  return c;
}

// Requires pos < s.size(). Any malformed sequence yields only its first byte as a raw code point
// with length 1, so a caller that advances by length always makes progress and looks at the
// following bytes afresh: E2 82 41 gives raw E2, raw 82, then 'A'.
TUtf8Char DecodeUtf8(std::string_view s, std::size_t pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, code = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, code = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, code = b0 & 0x07, minimum = 0x10000;
  } else {
    return {kRawByteBase + b0 - 0x80, 1};
  }
  if (pos + length > s.size()) return {kRawByteBase + b0 - 0x80, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if (!IsContinuation(b)) return {kRawByteBase + b0 - 0x80, 1};
    // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) | 0x29
    // = 0xE9.
    code = (code << 6) | (b & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 would decode to 0, which is below 0x80. Refusing
  // surrogates here also keeps the raw-byte range free for undecodable input.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {kRawByteBase + b0 - 0x80, 1};
  }
  return {code, length};
}

// Inverse of DecodeUtf8. The raw-byte test has to precede the three-byte branch, which would
// otherwise encode 0xDC80..0xDCFF as three bytes instead of restoring the single original one.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c >= kRawByteBase && c <= kRawByteBase + 0x7F) {
    out += static_cast<char>(c - kRawByteBase + 0x80);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

template <typename Map>
std::string MapCase(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const auto ch = DecodeUtf8(s, pos);
    if (ch.length == 1 && ch.code < 0x80) {
      out += static_cast<char>(map(ch.code));
    } else if (ch.code >= kRawByteBase && ch.code <= kRawByteBase + 0x7F) {
      // Raw bytes skip the mapper and are copied from the source.
      out += s[pos];
    } else {
      AppendUtf8(out, map(ch.code));
    }
    pos += ch.length;
  }
  return out;
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Compares code point by code point after mapping each through `key`.
template <typename Key>
int CompareBy(std::string_view a, std::string_view b, Key key) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = DecodeUtf8(a, i);
    const auto cb = DecodeUtf8(b, j);
    const auto ka = key(ca.code), kb = key(cb.code);
    if (ka != kb) return ka < kb ? -1 : 1;
    i += ca.length;
    j += cb.length;
  }
  // At least one string is used up here, so the one with bytes left over is the greater: "ab"
  // sorts before "abc".
  return Sign(static_cast<long long>(a.size() - i) - static_cast<long long>(b.size() - j));
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }

}  // namespace

std::string AnsiUpperCase(std::string_view s) { return MapCase(s, UnicodeUpper); }
std::string AnsiLowerCase(std::string_view s) { return MapCase(s, UnicodeLower); }

std::string UpperCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  return CompareBy(a, b, UnicodeLower);
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  // Case matters only when the folded texts are equal, so "a" < "A" but "A" < "b".
  if (int r = AnsiCompareText(a, b); r != 0) return r;
  // Same letters: the first difference in case decides, lower case first.
  return CompareBy(a, b, [](char32_t c) -> int {
    if (UnicodeLower(c) != c) return 1;  // an upper-case letter
    return 0;
  });
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }
bool AnsiSameStr(std::string_view a, std::string_view b) { return a == b; }
// Equal bytes settle the matter without decoding. Otherwise non-ASCII letters are folded too,
// which CompareText does not do.
bool SameText(std::string_view a, std::string_view b) { return a == b || AnsiSameText(a, b); }

// compare may return any magnitude; Sign narrows it to -1, 0 or 1.
int CompareStr(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

// Folds to upper case, whereas AnsiCompareText folds to lower, so the two order '_' (0x5F)
// differently against letters: here it follows 'a' (folded to 0x41), there it precedes it (0x61).
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return Sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

// Positions are 1-based byte offsets, which frees 0 to mean "not found"; an empty sub also gives
// 0.
std::size_t Pos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  const auto at = s.find(sub);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t AnsiPos(std::string_view sub, std::string_view s) { return Pos(sub, s); }

// Takes the 1-based byte index that Pos returns: Copy("hello", 2, 3) is "ell". An index of 0 acts
// as 1, one past the end gives an empty string, and substr cuts an overlong count.
std::string Copy(std::string_view s, std::size_t index, std::size_t count) {
  if (index == 0) index = 1;
  if (index > s.size()) return {};
  return std::string(s.substr(index - 1, count));
}

// Drops control characters along with spaces. The unsigned cast matters: where char is signed,
// UTF-8 bytes from 0x80 up would be negative and get trimmed as well.
std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// Accepts CR, LF and CRLF, even mixed: "a\r\n\nb" gives "a", "", "b". A final break does not add
// an empty line, so "a" and "a\n" both give one line and only endsWithBreak tells them apart.
std::vector<std::string> SplitLines(std::string_view text, bool* endsWithBreak) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    lines.emplace_back(text.substr(pos, end - pos));
    if (end == text.size()) break;
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  if (endsWithBreak) *endsWithBreak = !text.empty() && (text.back() == '\r' || text.back() == '\n');
  return lines;
}

std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, TReplaceFlags flags) {
  // An empty pattern would match without moving from forward, and rfReplaceAll would never finish.
  if (oldPattern.empty()) return std::string(s);
  // Case mapping keeps byte lengths, so offsets found in the folded text hold in the original.
  std::string foldedText, foldedPattern;
  std::string_view text = s, pattern = oldPattern;
  if (flags & rfIgnoreCase) {
    foldedText = AnsiLowerCase(s);
    foldedPattern = AnsiLowerCase(oldPattern);
    text = foldedText;
    pattern = foldedPattern;
  }
  std::string out;
  std::size_t from = 0;
  while (from <= text.size()) {
    const auto at = text.find(pattern, from);
    if (at == std::string_view::npos) break;
    // Matches are located in text but copied from s, which preserves the original case of what
    // stays. The scan resumes after the match and never rereads the replacement: replacing all
    // "aa" in "aaa" with "b" gives "ba".
    out.append(s.substr(from, at - from));
    out.append(newPattern);
    from = at + pattern.size();
    if (!(flags & rfReplaceAll)) break;
  }
  out.append(s.substr(std::min(from, s.size())));
  return out;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// Digits are produced lowest first and reversed at the end, so the padding goes on before the
// reversal: 0xAB with digits 4 builds "BA", then "BA00", then "00AB". digits is a minimum and
// never truncates; the do loop makes zero print as "0".
std::string IntToHexBits(std::uint64_t bits, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  do {
    out += kHex[bits & 0xF];
    bits >>= 4;
  } while (bits != 0);
  while (static_cast<int>(out.size()) < digits) out += '0';
  std::reverse(out.begin(), out.end());
  return out;
}

namespace {

struct ParsedInteger {
  bool negative = false;
  bool hex = false;
  std::uint64_t magnitude = 0;
};

// Accepts surrounding blanks, one sign, then an optional $ or 0x prefix, so "-$10" is -16. A bare
// sign or prefix fails, as does a second sign, because from_chars takes no minus for an unsigned
// type. Overflow of 64 bits and trailing characters fail too.
bool ParseInteger(std::string_view s, ParsedInteger& out) {
  std::size_t i = 0, n = s.size();
  while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  while (n > i && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  if (i < n && (s[i] == '+' || s[i] == '-')) out.negative = s[i++] == '-';
  if (i < n && s[i] == '$') {
    out.hex = true, ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    out.hex = true, i += 2;
  }
  if (i >= n) return false;
  const auto [end, error] =
      std::from_chars(s.data() + i, s.data() + n, out.magnitude, out.hex ? 16 : 10);
  return error == std::errc() && end == s.data() + n;
}

// Signed value of a magnitude in [min, max] of a type with `bits` bits. Unsigned hexadecimal
// spells the bit pattern, so $FFFFFFFF read as 32 bits is -1.
bool ToSigned(const ParsedInteger& p, int bits, std::int64_t& value) {
  const std::uint64_t max = (std::uint64_t{1} << (bits - 1)) - 1;
  if (p.hex && !p.negative) {
    // Shifting a 64-bit value by 64 is undefined, hence the width test first; at 64 bits the
    // magnitude fits anyway.
    if (bits < 64 && p.magnitude >> bits != 0) return false;
    if (p.magnitude <= max) {
      value = static_cast<std::int64_t>(p.magnitude);
    } else {  // the top bit is set: the value is negative
      // With 32 bits, $FFFFFFFE leaves 0xFFFFFFFF - 0xFFFFFFFE = 1, giving -1 - 1 = -2. The
      // subtraction stays within the signed range even for $80000000.
      value = -static_cast<std::int64_t>(((max << 1) | 1) - p.magnitude) - 1;
    }
    return true;
  }
  if (p.negative) {
    if (p.magnitude > max + 1) return false;
    // The lowest value has no positive counterpart, so for 64 bits it cannot be cast and then
    // negated; it is built as -max - 1.
    value = p.magnitude == max + 1 ? -static_cast<std::int64_t>(max) - 1
                                   : -static_cast<std::int64_t>(p.magnitude);
    return true;
  }
  if (p.magnitude > max) return false;
  value = static_cast<std::int64_t>(p.magnitude);
  return true;
}

}  // namespace

bool TryStrToInt64(std::string_view s, std::int64_t& value) {
  ParsedInteger parsed;
  return ParseInteger(s, parsed) && ToSigned(parsed, 64, value);
}

// Parses at 64 bits and then applies the 32-bit limits, so "2147483648" fails while "-2147483648"
// passes. value is left untouched on failure.
bool TryStrToInt(std::string_view s, int& value) {
  ParsedInteger parsed;
  std::int64_t wide = 0;
  if (!ParseInteger(s, parsed) || !ToSigned(parsed, 32, wide)) return false;
  value = static_cast<int>(wide);
  return true;
}

namespace {
// The address comes from the caller, so the error carries one obtained in StrToInt or StrToInt64
// and not in this helper.
[[noreturn]] void RaiseNotInteger(std::string_view s, TRaiseAddress at) {
  throw EConvertError("'" + std::string(s) + "' is not a valid integer value", at);
}
}  // namespace

int StrToInt(std::string_view s) {
  int value = 0;
  if (!TryStrToInt(s, value)) RaiseNotInteger(s, TRaiseAddress::Here());
  return value;
}

std::int64_t StrToInt64(std::string_view s) {
  std::int64_t value = 0;
  if (!TryStrToInt64(s, value)) RaiseNotInteger(s, TRaiseAddress::Here());
  return value;
}

int StrToIntDef(std::string_view s, int defaultValue) {
  int value = 0;
  return TryStrToInt(s, value) ? value : defaultValue;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t defaultValue) {
  std::int64_t value = 0;
  return TryStrToInt64(s, value) ? value : defaultValue;
}

// Doubles each quote inside the text, so it's becomes 'it''s' with a single quote as delimiter;
// AnsiExtractQuotedStr undoes this.
std::string AnsiQuotedStr(std::string_view s, char quote) {
  std::string out(1, quote);
  for (char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

std::string QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

// Consumes the quoted part from src: 'it''s',x returns it's and leaves ,x behind. Without a
// leading quote the result is empty and src does not move, which distinguishes that case from an
// empty quoted string, where src advances by two. If the closing quote is absent, the rest of src
// is taken.
std::string AnsiExtractQuotedStr(std::string_view& src, char quote) {
  if (src.empty() || src.front() != quote) return {};
  std::string out;
  std::size_t i = 1;
  while (i < src.size()) {
    if (src[i] == quote) {
      if (i + 1 < src.size() && src[i + 1] == quote) {
        out += quote;
        i += 2;
        continue;
      }
      ++i;  // the closing quote
      break;
    }
    out += src[i++];
  }
  src.remove_prefix(i);
  return out;
}

}  // namespace rtl
