/*
 * Pins down how Format turns a format string and a list of typed arguments into text, and how it
 * fails. One table pairs formats with the exact expected result, the other pairs bad formats with
 * the exact exception message. Both are walked by a loop that goes on after a failed case and
 * names the format in the failure output, so a single run shows the broken rows together.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "rtl/Exception.h"
#include "rtl/Format.h"

namespace {

using namespace rtl;

TEST(Format, Conversions) {
  struct Case {
    std::string format;
    std::vector<TVarRec> args;
    std::string expected;
  };
  const std::string name = "Main.pas";
  // Integer arguments keep their own width in hex: -1 as int gives eight F digits, as std::int64_t
  // sixteen. An explicit index also moves the position for later plain specifiers: in "%1:s %0:s
  // %s" the first takes b, the second a, and the third carries on after index 0 and takes b again.
  const Case cases[] = {
      {"%s", {"text"}, "text"},
      {"%s checked out to %s",
       {name, std::string_view("C:\\Work")},
       "Main.pas checked out to C:\\Work"},
      {"%d", {42}, "42"},
      {"%d", {-42}, "-42"},
      {"%-5d|", {7}, "7    |"},
      {"%-6d|", {123}, "123   |"},
      {"%5d|", {7}, "    7|"},
      {"%.3d", {7}, "007"},
      {"%.3d", {-7}, "-007"},
      {"%d", {std::int64_t{9000000000}}, "9000000000"},
      {"%u", {-1}, "4294967295"},
      {"%x", {255}, "FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"%8.8X", {0x1A2B}, "00001A2B"},
      {"%8.8x", {0x8002000Au}, "8002000A"},
      {"%4x|", {10}, "   A|"},
      {"100%%", {}, "100%"},
      {"%5s|%-5s|", {"ab", "cd"}, "   ab|cd   |"},
      {"%-4s|", {"äö"}, "äö  |"},  // widths count characters
      {"%.2s", {"äöü"}, "äö"},
      {"%s", {'c'}, "c"},
      {"%*d|%-*d|", {4, 1, 3, 2}, "   1|2  |"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%.2f", {3.14159}, "3.14"},
      {"%f", {2.5}, "2.50"},
      {"%8.3f|", {-1.5}, "  -1.500|"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%.0n", {-1234.0}, "-1,234"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%.3e", {-0.000125}, "-1.25E-004"},
      {"%g", {0.5}, "0.5"},
      {"%g", {100.0}, "100"},
      {"%g", {1e20}, "1E20"},
      {"no specifiers", {}, "no specifiers"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
  }
  EXPECT_EQ(Format("%d file(s) in %s", {3, "$/Work"}), "3 file(s) in $/Work");
  int local = 0;
  // The address differs between runs, so the test compares the length: sixteen digits, with no
  // prefix.
  EXPECT_EQ(Format("%p", {static_cast<const void*>(&local)}).size(), 16u);
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(FloatToStr(0.1), "0.1");
}

TEST(Format, MismatchesRaiseConversionErrors) {
  struct Case {
    std::string format;
    std::vector<TVarRec> args;
    std::string message;
  };
  // An integer is not widened for %f, nor a float cut for %x. Running out of arguments has its own
  // message, and the messages quote the whole format, not the failing specifier.
  const Case cases[] = {
      {"%d", {"abc"}, "Format '%d' invalid or incompatible with argument"},
      {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
      {"%x", {1.5}, "Format '%x' invalid or incompatible with argument"},
      {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
      {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
      {"abc %", {1}, "Format 'abc %' invalid or incompatible with argument"},
      {"%d %d", {1}, "No argument for format '%d %d'"},
      {"%*d", {"x", 1}, "Format '%*d' invalid or incompatible with argument"},
  };
  for (const auto& c : cases) {
    try {
      Format(c.format, c.args);
      ADD_FAILURE() << c.format << " formatted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
