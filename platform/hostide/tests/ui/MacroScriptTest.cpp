// Reading macro scripts in the runner's language, and its table of verbs.

#include <gtest/gtest.h>

#include <set>

#include "MacroRunner.h"
#include "rtl/Strings.h"

namespace hostide {
namespace {

TEST(MacroScript, StepsArgumentsQuotesAndBlocks) {
  auto steps = ParseMacroScript(
      "# a demo\r\n"
      "host D4\r\n"
      "\r\n"
      "open-project \"C:\\Work\\My App\\App.dpr\"\r\n"
      "dialog TOpenDialog\r\n"
      "  set 1152 \"say \"\"hi\"\"\"\r\n"
      "  press 1\r\n"
      "end\r\n"
      "keys Ctrl+K B Enter\n"
      "  Wait 10");
  // The five are host, open-project, dialog, keys and wait. The set and press lines land in the
  // dialog step's Block, and end makes no step.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].Command, "host");
  EXPECT_EQ(steps[0].Line, 2);
  EXPECT_EQ(steps[1].Arg(0), "C:\\Work\\My App\\App.dpr");
  ASSERT_EQ(steps[2].Block.size(), 2u);
  // A doubled quote inside quotes stands for one quote character, so "say ""hi""" arrives as say
  // "hi".
  EXPECT_EQ(steps[2].Block[0].Args, (std::vector<std::string>{"1152", "say \"hi\""}));
  EXPECT_EQ(steps[2].Block[1].IntArg(0), 1);
  EXPECT_EQ(steps[3].Args.size(), 3u);
  EXPECT_EQ(steps[4].Command, "wait");
  EXPECT_EQ(steps[4].Line, 10);
  // The host step holds one argument, D4: index 1 is past the end, and index 0 is no number.
  EXPECT_THROW(steps[0].Arg(1), EMacroError);
  EXPECT_THROW(steps[0].IntArg(0), EMacroError);
}

TEST(MacroScript, MistakesNameTheirLine) {
  struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"start\nfly away", "line 2: unknown command 'fly'"},
      {"open-file", "line 1: wrong number of arguments"},
      {"start\nclose-project now", "line 2: wrong number of arguments"},
      {"type \"open", "line 1: unclosed quote"},
      {"dialog X\n press 1", "line 1: block without end"},
      {"end", "line 1: end without a block"},
      {"dialog X\ndialog Y\nend", "line 2: a block inside a block"},
  };
  for (const auto& c : cases) {
    try {
      ParseMacroScript(c.script);
      ADD_FAILURE() << "no error for: " << c.script;
    } catch (const EMacroError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
  }
}

// A verb is one row: a second row of the same name would never be found, a row without a handler
// would parse but fail when played, and -help lists the rows' help.
TEST(MacroScript, EveryVerbHasOneRowAndAHandler) {
  std::set<std::string> names;
  for (const auto& verb : MacroVerbs()) {
    const std::string name = verb.Syntax.Name;
    EXPECT_TRUE(names.insert(name).second) << name << " has two rows";
    EXPECT_EQ(name, rtl::LowerCase(name)) << "steps are looked up in lower case";
    EXPECT_NE(name, "end") << "end closes a block before any verb is looked up";
    EXPECT_TRUE(verb.Run || verb.InDialog) << name << " has no handler";
    EXPECT_TRUE(std::string_view(verb.Syntax.Help).starts_with(name)) << verb.Syntax.Help;
    // Addresses are compared, so the lookup must return this very row of the table, which is why
    // the loop takes each verb by reference.
    EXPECT_EQ(FindMacroVerb(name), &verb);
  }
  EXPECT_EQ(FindMacroVerb("fly"), nullptr);
}

}  // namespace
}  // namespace hostide
