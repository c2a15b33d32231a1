// Key names of macro scripts.

#include <gtest/gtest.h>

#include "hostide/MacroScript.h"

namespace hostide {
namespace {

// Parses key texts from a table and names key codes back: modifiers and key names match without
// regard to case, a letter becomes its upper-case code, and an unknown modifier or key throws.
TEST(MacroKeyStrokes, NamesModifiersAndMistakes) {
  using vcl::ssAlt;
  using vcl::ssCtrl;
  using vcl::ssShift;
  struct {
    const char* spec;
    TKeyStroke stroke;
  } cases[] = {
      {"a", {'A', {}}},
      {"7", {'7', {}}},
      {"Ctrl+K", {'K', {ssCtrl}}},
      {"shift+insert", {vcl::VK_INSERT, {ssShift}}},
      {"Ctrl+Shift+Alt+F5", {vcl::VK_F5, {ssCtrl, ssShift, ssAlt}}},
      {"Enter", {vcl::VK_RETURN, {}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseKeyStroke(c.spec), c.stroke) << c.spec;
  }
  EXPECT_THROW(ParseKeyStroke("Hyper+K"), EMacroError);
  EXPECT_THROW(ParseKeyStroke("Ctrl+Nothing"), EMacroError);
  EXPECT_EQ(KeyName(vcl::VK_RETURN), "Enter");
  EXPECT_EQ(KeyName('Q'), "Q");
  // A code without a name gives an empty string, not an exception.
  EXPECT_EQ(KeyName(0xFF), "");
}

}  // namespace
}  // namespace hostide
