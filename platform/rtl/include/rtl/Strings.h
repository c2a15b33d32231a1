#pragma once
// String helpers with the original platform's names and semantics, on UTF-8 text. The "Ansi"
// functions know letters beyond ASCII (Latin, Greek, Cyrillic); bytes that are not valid UTF-8
// pass through unchanged. Positions are 1-based byte offsets, 0 meaning "not found".

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rtl {

// Case mapping of one code point; code points without a mapping come back unchanged. The
// mappings keep the UTF-8 length of every character, so case changes never move positions.
char32_t UnicodeUpper(char32_t ch);
char32_t UnicodeLower(char32_t ch);

std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
// ASCII letters only, as the original platform's UpperCase/LowerCase.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// <0, 0, >0. AnsiCompareText ignores case; AnsiCompareStr orders letters without regard to case
// first and puts the lower-case form first when two strings differ only in case ("a" < "A" < "b").
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
bool AnsiSameStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);  // as AnsiSameText
// Plain byte order, as the original platform's CompareStr.
int CompareStr(std::string_view a, std::string_view b);
// ASCII letters without regard to case, byte order otherwise.
int CompareText(std::string_view a, std::string_view b);

// 1-based byte position of sub in s, 0 when absent (also for an empty sub).
std::size_t AnsiPos(std::string_view sub, std::string_view s);
std::size_t Pos(std::string_view sub, std::string_view s);

// Copy(s, index, count) with a 1-based index; out-of-range parts are clipped.
std::string Copy(std::string_view s, std::size_t index, std::size_t count = std::string::npos);

// Remove leading/trailing blanks and control characters (every byte up to ' ').
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// The lines of a text whose lines end with CR LF, LF or a lone CR, as files and controls mix
// them. A break ends its line: a text ending with a break has no empty line after it, and ""
// has no lines. endsWithBreak, when given, says whether the last line had a break.
std::vector<std::string> SplitLines(std::string_view text, bool* endsWithBreak = nullptr);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, TReplaceFlags flags = 0);

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal of the value's bits (two's complement for negative values), at least
// `digits` digits, zero-padded.
std::string IntToHexBits(std::uint64_t bits, int digits);
template <std::integral T>
std::string IntToHex(T value, int digits) {
  return IntToHexBits(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value)),
                      digits);
}

// Decimal with optional sign, or hexadecimal with "$" or "0x"; blanks around the number are
// allowed. StrToInt raises EConvertError ("'abc' is not a valid integer value").
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int defaultValue);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t defaultValue);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);

// 'it''s' style quoting.
std::string QuotedStr(std::string_view s);
std::string AnsiQuotedStr(std::string_view s, char quote);
// Reads a quoted string from the start of src (after leading blanks none are skipped), undoubling
// inner quotes, and advances src past the closing quote. Returns "" and leaves src unchanged when
// src does not start with the quote. An unterminated string runs to the end of src.
std::string AnsiExtractQuotedStr(std::string_view& src, char quote);

// The code point at byte offset `pos` and its length in bytes; an invalid byte decodes as itself
// (0xDC80 + byte, a lone surrogate no valid text contains) with length 1.
struct TUtf8Char {
  char32_t code;
  std::size_t length;
};
TUtf8Char DecodeUtf8(std::string_view s, std::size_t pos);
void AppendUtf8(std::string& out, char32_t code);  // writes the raw byte back for 0xDC80..0xDCFF

}  // namespace rtl
