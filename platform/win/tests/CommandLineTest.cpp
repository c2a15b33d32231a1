#include <gmock/gmock.h>

#include "win/Module.h"
#include "win/Process.h"

namespace win {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct SplitCase {
  const char* line;
  std::vector<std::string> args;
};

// The table of Microsoft's documentation on parsing C command-line arguments, each line after a
// program name, and the program name's own rule.
TEST(CommandLineTest, SplitsAsWindowsDoes) {
  const SplitCase cases[] = {
      {R"(prog "a b c" d e)", {"prog", "a b c", "d", "e"}},
      {R"(prog "ab\"c" "\\" d)", {"prog", R"(ab"c)", R"(\)", "d"}},
      {R"(prog a\\\b d"e f"g h)", {"prog", R"(a\\\b)", "de fg", "h"}},
      {R"(prog a\\\"b c d)", {"prog", R"(a\"b)", "c", "d"}},
      {R"(prog a\\\\"b c" d e)", {"prog", R"(a\\b c)", "d", "e"}},
      {R"(prog a"b"" c d)", {"prog", R"(ab")", "c", "d"}},
      // The program name ends at its closing quote; backslashes in it are taken literally.
      {R"("C:\Program Files\Tool\" x)", {R"(C:\Program Files\Tool\)", "x"}},
      {R"("C:\a b\p.exe"arg)", {R"(C:\a b\p.exe)", "arg"}},
      {R"(C:\a\"b c)", {R"(C:\a\"b)", "c"}},
      {"  prog", {"", "prog"}},
      {"prog\t a \t b  ", {"prog", "a", "b"}},
      // Unbalanced quotes run to the end of the line.
      {R"(prog "a b)", {"prog", "a b"}},
      {R"(prog a "b c\" d)", {"prog", "a", R"(b c" d)"}},
      // Quotes in a row: a third gives a literal quote.
      {R"(prog """a""" b)", {"prog", R"("a")", "b"}},
      {R"(prog "" "")", {"prog", "", ""}},
      {R"(prog """")", {"prog", R"(")"}},
      {R"(prog a\\)", {"prog", R"(a\\)"}},
  };
  for (const SplitCase& c : cases)
    EXPECT_THAT(CommandLineToArgv(c.line), ElementsAreArray(c.args)) << c.line;
  // An empty line stands for the program itself.
  EXPECT_THAT(CommandLineToArgv(""), ElementsAre(GetModuleFileName(nullptr)));
}

TEST(CommandLineTest, QuotedArgumentsSplitBackUnchanged) {
  const std::vector<std::string> args = {
      "plain",
      "",
      "two words",
      R"(ends\)",
      R"(ends in space\ )",
      R"(quote"inside)",
      R"(\")",
      R"(\\"\\)",
      "tab\tand\nnewline",
      R"("")",
      R"(C:\Program Files\)",
      "a\"\"\"b",
      "\"",
  };
  EXPECT_EQ(QuoteArgument("plain"), "plain");
  EXPECT_EQ(QuoteArgument("two words"), "\"two words\"");
  EXPECT_EQ(QuoteArgument(R"(C:\Program Files\)"), R"("C:\Program Files\\")");
  EXPECT_EQ(QuoteArgument(R"(a"b)"), R"("a\"b")");
  std::vector<std::string> line = {R"(C:\Program Files\SS.EXE)"};
  line.insert(line.end(), args.begin(), args.end());
  EXPECT_THAT(CommandLineToArgv(BuildCommandLine(line)), ElementsAreArray(line));
}

}  // namespace
}  // namespace win
