/*
 * Checks file name masks through the one-shot MatchesMask and through TMask, which is built from a
 * mask and then asked about names. The first table covers the stars, question marks and bracket
 * sets, including letters outside ASCII. The second expects the TMask constructor to refuse a
 * malformed mask, so the error comes before any name is matched.
 */
#include <gtest/gtest.h>

#include "rtl/Masks.h"

namespace {

using namespace rtl;

TEST(Masks, MatchWholeNamesWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // A question mark stands for exactly one character, not one byte, as the Cyrillic row shows. In
  // "Unit*?.dcu" the star takes 1 and the question mark 2. Inside brackets a star is an ordinary
  // character.
  const Case cases[] = {
      {"Main.pas", "*.pas", true},
      {"MAIN.PAS", "*.pas", true},
      {"Main.pas.bak", "*.pas", false},  // the whole name
      {"Main.pas", "*.PAS*", true},
      {"Main.pas", "main", false},
      {"readme", "*.*", false},
      {"readme", "*", true},
      {"", "*", true},
      {"", "?", false},
      {"Unit1.dcu", "Unit?.dcu", true},
      {"Unit12.dcu", "Unit?.dcu", false},
      {"Unit12.dcu", "Unit*?.dcu", true},
      {"a.~pas", "*.~*", true},
      {"Form1.dfm", "[a-f]*.dfm", true},
      {"form1.dfm", "[A-F]*.dfm", true},
      {"Gorm1.dfm", "[a-f]*.dfm", false},
      {"Gorm1.dfm", "[!a-f]*.dfm", true},
      {"Form1.dfm", "[!a-f]*.dfm", false},
      {"x.bak", "*.[bc]ak", true},
      {"x.dak", "*.[bc]ak", false},
      {"x.dak", "*.[bc-e]ak", true},
      {"Äpfel.txt", "ä*", true},
      {"ÄPFEL.TXT", "äpfel.txt", true},
      {"Straße", "STRAßE", true},
      {"Файл.pas", "ф???.PAS", true},
      {"Ölfass", "[ä-ö]*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},  // no blow-up
      {"abcabcabd", "*abd", true},
      {"a*b", "a[*]b", true},
      {"axb", "a[*]b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
  }
  TMask mask("*.dpr");
  EXPECT_TRUE(mask.Matches("Project1.DPR"));
  EXPECT_FALSE(mask.Matches("Project1.dpk"));
}

TEST(Masks, MalformedMasksRaiseWithAClearMessage) {
  struct Case {
    const char* mask;
    const char* message;
  };
  // Positions count from 1: in [z-a] the reversed range is reported at its end, the fourth
  // character, and in *.[pas the unclosed set at its bracket, the third.
  const Case cases[] = {
      {"[a-", "'[a-' is an invalid mask at (3)"},
      {"*.[pas", "'*.[pas' is an invalid mask at (3)"},
      {"[]", "'[]' is an invalid mask at (2)"},
      {"[!]", "'[!]' is an invalid mask at (3)"},
      {"[a-]", "'[a-]' is an invalid mask at (3)"},
      {"[z-a]", "'[z-a]' is an invalid mask at (4)"},
  };
  for (const auto& c : cases) {
    try {
      TMask mask(c.mask);
      ADD_FAILURE() << c.mask << " compiled";
    } catch (const EMaskException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
