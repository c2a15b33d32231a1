/*
 * Covers the string helpers: case mapping, comparison, searching, line splitting, replacement,
 * number conversion and quoting. Text is UTF-8 in std::string, and several checks set the
 * functions that know non-ASCII letters against those that change ASCII letters alone. Most tests
 * are tables of input and expected result; the test on character lengths instead runs through a
 * whole range of code points. The number table drives the three ways of reporting bad input, a
 * false result, a default and an exception, from the same rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace {

using namespace rtl;

struct CasePair {
  const char* lower;
  const char* upper;
};

TEST(Strings, CaseMappingCoversLatinGreekAndCyrillic) {
  const CasePair cases[] = {
      {"abc xyz 123", "ABC XYZ 123"},
      {"äöüéèêçñåøþ", "ÄÖÜÉÈÊÇÑÅØÞ"},
      {"ÿ", "Ÿ"},
      {"āčďęğłńőřśšťůźżž", "ĀČĎĘĞŁŃŐŘŚŠŤŮŹŻŽ"},
      {"αβγδωάέήίόύώ", "ΑΒΓΔΩΆΈΉΊΌΎΏ"},
      {"привет ёжик ђћџ", "ПРИВЕТ ЁЖИК ЂЋЏ"},
      {"ґєії", "ҐЄІЇ"},
      {"ạệ", "ẠỆ"},
  };
  for (const auto& c : cases) {
    // Both directions are checked from one row, so a row may hold only letters that map back to
    // themselves.
    EXPECT_EQ(AnsiUpperCase(c.lower), c.upper) << c.lower;
    EXPECT_EQ(AnsiLowerCase(c.upper), c.lower) << c.upper;
  }
  // Letters without a single-letter counterpart stay as they are.
  EXPECT_EQ(AnsiUpperCase("straße"), "STRAßE");
  // Both small sigmas share one capital, so the final form cannot come back when lowering. This is
  // why the loop over code points further down leaves it out.
  EXPECT_EQ(AnsiUpperCase("σς"), "ΣΣ");
  EXPECT_EQ(AnsiLowerCase("ΣΣ"), "σσ");
  // The ASCII-only forms leave other letters alone.
  EXPECT_EQ(UpperCase("äbc"), "äBC");
  EXPECT_EQ(LowerCase("ÄBC"), "Äbc");
}

TEST(Strings, CaseMappingKeepsTheLengthOfEveryCharacter) {
  std::string all;
  // The range reaches from one-byte to three-byte sequences. Equal sizes mean that changing case
  // does not shift byte offsets in a text.
  for (char32_t c = 1; c < 0x2000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    AppendUtf8(all, c);
  }
  EXPECT_EQ(AnsiUpperCase(all).size(), all.size());
  EXPECT_EQ(AnsiLowerCase(all).size(), all.size());
  for (char32_t c = 1; c < 0x2000; ++c) {
    // Every mapping goes both ways (final sigma aside).
    if (UnicodeUpper(c) != c && c != U'ς') {
      EXPECT_EQ(UnicodeLower(UnicodeUpper(c)), c) << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST(Strings, InvalidUtf8PassesThrough) {
  // The first literal is in two pieces because a hex escape swallows all hex digits after it, and
  // the b would become part of the number.
  const std::string broken[] = {
      std::string("a\xFF"
                  "b"),
      std::string("\xC3"),
      std::string("x\xC3(y"),
      std::string("\xE2\x82"),
      std::string("\xC0\xAF"),  // truncated, overlong
      std::string("\xED\xA0\x80"),
      std::string("\xF4\x90\x80\x80"),  // surrogate, > U+10FFFF
  };
  for (const auto& s : broken) {
    // Bytes that are no valid UTF-8 stay unchanged, while ASCII letters next to them are still
    // mapped, so both forms must agree.
    EXPECT_EQ(AnsiLowerCase(s), LowerCase(s));
    EXPECT_EQ(AnsiUpperCase(s), UpperCase(s));
    EXPECT_TRUE(AnsiSameText(s, AnsiUpperCase(s)));
  }
  // Two different invalid bytes must not compare equal, as they would if both were decoded to one
  // replacement character.
  EXPECT_NE(AnsiCompareText("\xFF", "\xFE"), 0);
}

TEST(Strings, ComparisonWithoutRegardToCase) {
  struct Case {
    const char* a;
    const char* b;
    int text;  // sign of AnsiCompareText
    int str;   // sign of AnsiCompareStr
  };
  // AnsiCompareStr looks at case only when the letters are otherwise the same, with lower before
  // upper. So a comes before B here, whereas CompareStr below puts B first.
  const Case cases[] = {
      {"abc", "ABC", 0, -1},
      {"ABC", "abc", 0, 1},
      {"a", "B", -1, -1},
      {"B", "a", 1, 1},
      {"Äpfel", "äPFEL", 0, 1},
      {"ÖL", "öl", 0, 1},
      {"Москва", "МОСКВА", 0, -1},
      {"ab", "abc", -1, -1},
      {"", "", 0, 0},
      {"abc", "abd", -1, -1},
      {"Σοφία", "ΣΟΦΊΑ", 0, -1},
  };
  // Only the sign of a comparison is compared, so its size may vary.
  auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(AnsiCompareText(c.a, c.b)), c.text) << c.a << " / " << c.b;
    EXPECT_EQ(sign(AnsiCompareStr(c.a, c.b)), c.str) << c.a << " / " << c.b;
    EXPECT_EQ(AnsiSameText(c.a, c.b), c.text == 0);
    // SameText follows the table for umlauts, Cyrillic and Greek as well, unlike CompareText
    // below.
    EXPECT_EQ(SameText(c.a, c.b), c.text == 0);
  }
  EXPECT_EQ(CompareText("abc", "ABD"), -1);
  EXPECT_NE(CompareText("ä", "Ä"), 0);  // ASCII-only
  EXPECT_LT(CompareStr("B", "a"), 0);   // byte order
}

TEST(Strings, PositionsTrimCopy) {
  // Positions count from 1, which leaves 0 for no match; an empty search string counts as no
  // match.
  EXPECT_EQ(AnsiPos("lo", "hello"), 4u);
  EXPECT_EQ(AnsiPos("x", "hello"), 0u);
  EXPECT_EQ(AnsiPos("", "hello"), 0u);
  EXPECT_EQ(AnsiPos("ö", "Köln"), 2u);
  EXPECT_EQ(Copy("hello", 2, 3), "ell");
  EXPECT_EQ(Copy("hello", 4), "lo");
  // A start beyond the end gives an empty string and no error.
  EXPECT_EQ(Copy("hello", 9, 1), "");
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, SplitLinesTakesEveryKindOfBreak) {
  using Lines = std::vector<std::string>;
  struct {
    const char* text;
    Lines lines;
    bool endsWithBreak;
  } cases[] = {
      {"", {}, false},
      {"one", {"one"}, false},
      {"one\r\ntwo\r\n", {"one", "two"}, true},
      {"one\ntwo", {"one", "two"}, false},
      {"one\rtwo\r", {"one", "two"}, true},
      {"\r\n\r\n", {"", ""}, true},
      {"a\n\rb", {"a", "", "b"}, false},    // LF CR is two breaks
      {"a\r\r\nb", {"a", "", "b"}, false},  // CR, then CR LF
      {"a\n\n", {"a", ""}, true},
  };
  for (const auto& c : cases) {
    // Starts with the wrong answer, so a call that leaves the flag unset fails the check.
    bool endsWithBreak = !c.endsWithBreak;
    // PrintToString escapes the breaks, which would otherwise tear the failure message apart.
    EXPECT_EQ(SplitLines(c.text, &endsWithBreak), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(endsWithBreak, c.endsWithBreak) << testing::PrintToString(c.text);
  }
}

TEST(Strings, StringReplace) {
  struct Case {
    const char* s;
    const char* from;
    const char* to;
    TReplaceFlags flags;
    const char* expected;
  };
  // Matches do not overlap: in aaa the first two letters become b and the last one stays. Inserted
  // text is not searched again, or the last row would never finish. The letter ß does not match
  // SS, as case is compared letter by letter.
  const Case cases[] = {
      {"a-b-c", "-", "+", 0, "a+b-c"},
      {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
      {"Hello hello", "HELLO", "bye", rfReplaceAll, "Hello hello"},
      {"Hello hello", "HELLO", "bye", rfReplaceAll | rfIgnoreCase, "bye bye"},
      {"Größe GRÖSSE größe", "GRÖßE", "x", rfReplaceAll | rfIgnoreCase, "x GRÖSSE x"},
      {"aaa", "aa", "b", rfReplaceAll, "ba"},
      {"abc", "", "x", rfReplaceAll, "abc"},
      {"%1 and %1", "%1", "%1%1", rfReplaceAll, "%1%1 and %1%1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected) << c.s;
  }
}

TEST(Strings, IntegerConversions) {
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(9000000000LL), "9000000000");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The second argument is a minimum width, so the eight digits are not cut to two.
  EXPECT_EQ(IntToHex(0x1234ABCD, 2), "1234ABCD");
  EXPECT_EQ(IntToHex(-1, 8), "FFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t{-1}, 1), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(0u, 0), "0");

  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Hex input may fill all 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is one too many.
  // The smallest int is written as a subtraction because 2147483648 alone does not fit an int
  // literal.
  const Case cases[] = {
      {"0", true, 0},
      {"123", true, 123},
      {"-123", true, -123},
      {"+7", true, 7},
      {" 42 ", true, 42},
      {"$FF", true, 255},
      {"0x10", true, 16},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"1.5", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so a successful call that stores nothing is noticed.
    int value = -99;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_EQ(StrToIntDef(c.text, -5), -5) << c.text;
      EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
    }
  }
  EXPECT_EQ(StrToInt64("9000000000"), 9000000000LL);
  // Twenty digits exceed the 64-bit range, so the default is returned instead of a wrapped number.
  EXPECT_EQ(StrToInt64Def("99999999999999999999", 3), 3);
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
}

TEST(Strings, Quoting) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
  std::string_view src = "\"a \"\"b\"\" c\",rest";
  EXPECT_EQ(AnsiExtractQuotedStr(src, '"'), "a \"b\" c");
  // The view is moved past the closing quote, so a caller can go on parsing from there.
  EXPECT_EQ(src, ",rest");
  std::string_view unquoted = "plain";
  // Without an opening quote nothing is consumed, and the empty result alone does not tell this
  // from an empty quoted string.
  EXPECT_EQ(AnsiExtractQuotedStr(unquoted, '"'), "");
  EXPECT_EQ(unquoted, "plain");
  std::string_view open = "'abc";
  // A missing closing quote is no error: the rest of the text is taken and the view ends up empty.
  EXPECT_EQ(AnsiExtractQuotedStr(open, '\''), "abc");
  EXPECT_EQ(open, "");
}

}  // namespace
