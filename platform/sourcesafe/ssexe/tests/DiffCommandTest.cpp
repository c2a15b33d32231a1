// SS.EXE Diff read back the way the difference window reads it: both files row beside row.

#include <random>

#include "DiffPanes.h"
#include "SsExeFixture.h"

namespace sstest {
namespace {

using ssdiff::testing::ApplyDiffOutput;
using ssdiff::testing::CheckPanesAlign;
using ssdiff::testing::MinimalEditCount;
using ssdiff::testing::PaneEditCount;
using ssdiff::testing::TDiffPanes;

const std::string kLeft = "C:\\Work\\Left.pas";
const std::string kRight = "C:\\Work\\Right.pas";
const std::string kOutput = "C:\\Temp\\Diff.txt";

// Writes two local files, runs SS.EXE Diff on them and rebuilds both panes from its output. No
// test here calls CreateDatabase, so login_ stays empty and the runs get no SSDIR, SSUSER or SSPWD
// from the fixture.
class DiffCommandTest : public SsExeTest {
 protected:
  void SetUp() override {
    SsExeTest::SetUp();
    // The output path lies in C:\Temp, and the base SetUp makes only C:\Work.
    fs::create_directories(Host("C:\\Temp"));
  }

  // The arguments the difference viewer passes, as separate words.
  std::string DiffOutput(std::string_view left, std::string_view right, bool ignoreBlanks,
                         const std::vector<std::string>& extra = {}) {
    WriteFile(kLeft, left);
    WriteFile(kRight, right);
    std::vector<std::string> args{"Diff", kLeft, kRight, "-I-"};
    if (ignoreBlanks) args.push_back("-IW");
    args.insert(args.end(), {"-Ds", "-O&" + kOutput, "-O@" + kOutput});
    args.insert(args.end(), extra.begin(), extra.end());
    const TRun run = SS(args);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // With -O& and -O@ naming a file, nothing may reach standard output; the differences are read
    // from kOutput.
    EXPECT_EQ(run.out, "");
    return ReadFile(kOutput);
  }

  // Diffs, applies, and checks that the panes align and the script is minimal.
  void ExpectAligned(std::string_view left, std::string_view right, bool ignoreBlanks,
                     int entries) {
    const std::string output = DiffOutput(left, right, ignoreBlanks);
    const TDiffPanes panes = ApplyDiffOutput(output, left, right);
    // The same blank rule must go to Diff, to the alignment check and to the minimal count, or
    // they would judge different comparisons.
    const ssdiff::TDiffOptions options{.IgnoreBlanks = ignoreBlanks};
    EXPECT_EQ(CheckPanesAlign(panes, left, right, options), "") << output;
    EXPECT_EQ(panes.DiffCount, entries) << output;
    // The entry count is worked out by hand for each case, while this bound is computed from the
    // two texts, so a script that aligns but takes a detour still fails.
    EXPECT_EQ(PaneEditCount(panes), MinimalEditCount(left, right, options)) << output;
  }
};

TEST_F(DiffCommandTest, HandMadePairsAlignThePanes) {
  const struct {
    const char* what;
    std::string left, right;
    // With blanks ignored, a tab between c and d matches "cd", so blanks vanish altogether and do
    // not just shrink to one.
    bool ignoreBlanks;
    // A changed block counts as many entries as its longer side has lines: 1 2 3 4 against X Y
    // gives 4 (two changes, two deletions), and 1 against X Y W gives 3. The case with several
    // blocks adds up b to B (1), e f to E1 E2 (2) and the new h (1), so 4.
    int entries;
  } cases[] = {
      {"both empty", "", "", false, 0},
      {"identical", "unit A;\nbegin\nend.\n", "unit A;\nbegin\nend.\n", false, 0},
      {"completely different", "a\nb\nc\n", "x\ny\nz\nw\n", false, 4},
      {"insert at the start", "a\nb\n", "n1\nn2\na\nb\n", false, 2},
      {"insert at the end", "a\nb\n", "a\nb\nn1\nn2\n", false, 2},
      {"delete at the start", "d1\nd2\na\nb\n", "a\nb\n", false, 2},
      {"delete at the end", "a\nb\nd1\n", "a\nb\n", false, 1},
      {"left empty", "", "a\nb\nc\n", false, 3},
      {"right empty", "a\nb\nc\n", "", false, 3},
      {"changed block longer on the left", "a\n1\n2\n3\n4\nz\n", "a\nX\nY\nz\n", false, 4},
      {"changed block longer on the right", "a\n1\nz\n", "a\nX\nY\nW\nz\n", false, 3},
      {"several blocks", "a\nb\nc\nd\ne\nf\ng\n", "a\nB\nc\nd\nE1\nE2\ng\nh\n", false, 4},
      {"repeated lines", "x\nx\nx\n", "x\nx\n", false, 1},
      {"blank-only differences counted", "a\n  b\nc\td\n", "a\nb\nc d\n", false, 2},
      {"blank-only differences ignored", "a\n  b\nc\td\n", "a\nb \ncd\n", true, 0},
      {"blanks ignored, a real change found", "a\n  b\nc\n", "a\nb\nC\n", true, 1},
      {"no final line break, same lines", "a\nb", "a\nb\n", false, 0},
      {"no final line break, changed last line", "a\nb", "a\nc", false, 1},
      {"CR LF against LF", "a\r\nb\r\n", "a\nb\n", false, 0},
      {"tab against two blanks", "a\tb\n", "a  b\n", false, 1},
      {"lines that look like entries", "x\n     3  Ins: y\n", "   7  Del: z\nx\n", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectAligned(c.left, c.right, c.ignoreBlanks, c.entries);
  }
}

// Source-like files of a few thousand lines, with many repeated lines, edited at random: changes,
// insertions, deletions and blank-only edits, compared with and without -IW.
TEST_F(DiffCommandTest, RandomPairsAlignThePanesWithMinimalScripts) {
  // A third of all lines come from this short list, so equal lines turn up all over both files and
  // a line can be matched in many wrong places. One entry is the empty line.
  const std::vector<std::string> common{
      "begin", "end;", "", "  Result := 0;", "  inherited;", "  end;", "  if Assigned(X) then"};
  // The fixed seed repeats the same sequence of draws in each run. Everything random comes from
  // this one generator, so an added draw shifts all the later ones.
  std::mt19937 rng(4242);
  auto randomLine = [&] {
    if (rng() % 3 == 0) return common[rng() % common.size()];
    return "  Value" + std::to_string(rng() % 500) + " := Value" + std::to_string(rng() % 50) + ";";
  };
  for (int round = 0; round < 3; ++round) {
    std::string left, right;
    // Between 2000 and 3499 lines.
    const int lines = 2000 + static_cast<int>(rng() % 1500);
    for (int i = 0; i < lines; ++i) {
      const std::string line = randomLine();
      left += line + "\n";
      // One roll from 0 to 99 settles the fate of the line: 0-2 delete it, 3-5 replace it, 6-7
      // change only its blanks, and the rest copy it.
      const unsigned roll = rng() % 100;
      if (roll < 3) continue;  // deleted
      if (roll < 6)
        right += randomLine() + "\n";  // changed
      else if (roll < 8)
        right += "\t" + line + " \n";  // blanks only
      else
        right += line + "\n";
      // Rolls 97-99 have already copied the line above; they then add 0 to 3 new lines after it,
      // so such a roll may insert nothing.
      if (roll >= 97) {
        for (unsigned k = rng() % 4; k > 0; --k) right += randomLine() + "\n";  // inserted
      }
    }
    for (bool ignoreBlanks : {false, true}) {
      SCOPED_TRACE("round " + std::to_string(round) + (ignoreBlanks ? " -IW" : " -I-"));
      const std::string output = DiffOutput(left, right, ignoreBlanks);
      const TDiffPanes panes = ApplyDiffOutput(output, left, right);
      const ssdiff::TDiffOptions options{.IgnoreBlanks = ignoreBlanks};
      // Stops at the first pair that does not align, since the edit count of misaligned panes
      // would say nothing.
      ASSERT_EQ(CheckPanesAlign(panes, left, right, options), "");
      // Random files have no entry count worked out by hand, so this only rules out an empty
      // script; the next check gives the exact measure.
      EXPECT_GT(panes.DiffCount, 0);
      EXPECT_EQ(PaneEditCount(panes), MinimalEditCount(left, right, options));
    }
  }
}

// The viewer's own command line: one Windows command line of ten pieces, split by the Windows
// rules, with the output path glued to quoted -O& and -O@.
TEST_F(DiffCommandTest, TheViewersCommandLineWritesTheOutputFile) {
  // The added d always counts, and " b" against "b" counts only without -IW, hence 2 entries and
  // then 1.
  const std::string left = "a\n b\nc\n", right = "a\nb\nc\nd\n";
  WriteFile(kLeft, left);
  WriteFile(kRight, right);
  for (bool ignoreSpaces : {false, true}) {
    // The quotes open before the dash, as in "-O&C:\Temp\Diff.txt", so switch and path arrive as
    // one word. The two blanks before -I- separate words just as one would.
    const std::string arguments = "Diff \"" + kLeft + "\" \"" + kRight + "\"  -I-" +
                                  (ignoreSpaces ? " -IW " : " ") + "-Ds \"-O&" + kOutput +
                                  "\" \"-O@" + kOutput + "\"";
    ASSERT_EQ(RunWindowsCommandLine(arguments), 0) << arguments;
    const TDiffPanes panes = ApplyDiffOutput(ReadFile(kOutput), left, right);
    EXPECT_EQ(CheckPanesAlign(panes, left, right, {.IgnoreBlanks = ignoreSpaces}), "");
    EXPECT_EQ(panes.DiffCount, ignoreSpaces ? 1 : 2);
  }
}

TEST_F(DiffCommandTest, LanguagesPrintTheirKeywords) {
  // One entry of each kind: a changes to A, b is deleted and d is inserted. So each of the three
  // keywords has to be recognised to rebuild the panes.
  const std::string left = "a\nb\nc\n", right = "A\nc\nd\n";
  const struct {
    std::string language;
    ssdiff::testing::TPaneKeywords keywords;
  } cases[] = {
      {"German", {"\xC4nderung:", "einfg:", "enf:"}},
      {"French", {"modif:", "ins:", "del:"}},
      {"English", {"change:", "ins:", "del:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const std::string output = DiffOutput(left, right, false, {"-LANG=" + c.language});
    const TDiffPanes panes = ApplyDiffOutput(output, left, right, c.keywords);
    EXPECT_EQ(CheckPanesAlign(panes, left, right, {}), "") << output;
    EXPECT_EQ(panes.DiffCount, 3) << output;
  }
  // SSLANG gives the default.
  WriteFile(kLeft, left);
  WriteFile(kRight, right);
  // Without -O& the differences go to standard output, so the German keyword is looked for there.
  const TRun run = SS({"Diff", kLeft, kRight}, {{"SSLANG", "German"}});
  EXPECT_NE(run.out.find("Enf: b"), std::string::npos) << run.out;
  EXPECT_EQ(SS({"Diff", kLeft, kRight, "-LANG=Klingon"}).exitCode, 100);
}

TEST_F(DiffCommandTest, FailuresExitWith100AndAOneLineMessage) {
  // Left.pas is the only file written. Cases that name it twice or more therefore fail through the
  // extra file, the option or the command word, not through a missing file.
  WriteFile(kLeft, "a\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"missing file", {"Diff", kLeft, "C:\\Work\\Missing.pas"}},
      {"unmapped drive", {"Diff", kLeft, "Q:\\Nowhere\\X.pas"}},
      {"one file too many", {"Diff", kLeft, kLeft, kLeft}},
      {"no file", {"Diff"}},
      {"unknown option", {"Diff", kLeft, kLeft, "-Xyz"}},
      {"unknown ignore letter", {"Diff", kLeft, kLeft, "-IQ"}},
      {"unknown command", {"Difff", kLeft, kLeft}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TRun run = SS(c.args);
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_FALSE(run.err.empty());
    // The first line break must also be the last character. For an empty text both sides would be
    // npos and match, so the check for a non-empty message above is needed.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  // With -O& the message goes into the output file as well.
  const TRun run = SS({"Diff", kLeft, "C:\\Work\\Missing.pas", "-O&" + kOutput});
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_NE(ReadFile(kOutput).find("Missing.pas"), std::string::npos);
}

}  // namespace
}  // namespace sstest
