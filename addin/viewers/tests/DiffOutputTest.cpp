// The two-pane line model read from SS.EXE's difference output: hand-made outputs for the shapes
// that matter, and real SS.EXE output for random pairs of files, checked against the entries
// applied one by one in SS.EXE's order (the plain algorithm, row inserts and a forward scan).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/tests/SourceSafeTestSupport.h"
#include "addin/viewers/TDiffOutput.h"
#include "rtl/Strings.h"
#include "win/Files.h"

namespace qrv {
namespace {

// ReferenceLayout parses with these as well, so SS.EXE's output has to carry the English words for
// the comparison to mean anything.
const TDiffKeywords kEnglish = TDiffKeywords::Make("Change:", "Ins:", "Del:");

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A pane as "number/kind" per row: "3=" an unchanged line 3, "-+" a filler opposite an inserted
// line, "4c", "5d", "6+".
std::string Layout(const TDiffRows& rows) {
  std::string layout;
  for (int row = 0; row < rows.Count(); ++row) {
    if (row > 0) layout += ' ';
    layout += rows.IsFiller(row) ? "-" : std::to_string(rows.LineNumber(row));
    // The kind is an index into these letters, so their order has to match the values of
    // TDiffLineKind. ReferenceLayout uses the same string and must change with it.
    layout += "dc+=!"[rows.Kind(row)];
  }
  return layout;
}

struct TPanes {
  TDiffRows left, right;
  int count = 0;
};

TPanes Apply(const std::string& leftText, const std::string& rightText, const std::string& output,
             const TDiffKeywords& keywords = kEnglish) {
  TPanes panes;
  panes.left.LoadText(leftText);
  panes.right.LoadText(rightText);
  panes.count = ApplyDiffOutput(output, keywords, panes.left, panes.right);
  return panes;
}

TEST(DiffOutputTest, EntriesShapeThePanes) {
  const std::string header = "Diffing: A\nAgainst: B\n\n";
  const std::string abcde = Lines({"a", "b", "c", "d", "e"});
  struct Case {
    const char* name;
    std::string left, right, output;
    int count;
    const char* leftLayout;
    const char* rightLayout;
  };
  const Case cases[] = {
      {"only the header lines", abcde, abcde, "Diffing: A\nAgainst: B\n", 0,
       "1= 2= 3= 4= 5=", "1= 2= 3= 4= 5="},
      {"a change of line 3", abcde, Lines({"a", "b", "X", "d", "e"}),
       header + "     3  Change: c\n          To: X\n", 1, "1= 2= 3c 4= 5=", "1= 2= 3c 4= 5="},
      {"a change below an insert is found one row further down", abcde,
       Lines({"N", "a", "b", "X", "d", "e"}),
       header + "     1     Ins: N\n     3  Change: c\n          To: X\n", 2,
       "-+ 1= 2= 3c 4= 5=", "1+ 2= 3= 4c 5= 6="},
      {"inserts past the end of the left file", abcde,
       Lines({"a", "b", "c", "d", "e", "f", "g", "h"}),
       header + "     6     Ins: f\n     7     Ins: g\n     8     Ins: h\n", 3,
       "1= 2= 3= 4= 5= -+ -+ -+", "1= 2= 3= 4= 5= 6+ 7+ 8+"},
      {"deletes", abcde, Lines({"a", "e"}),
       header + "     2     Del: b\n     3     Del: c\n     4     Del: d\n", 3,
       "1= 2d 3d 4d 5=", "1= -d -d -d 2="},
      {"lines without a number, other keywords and capitals", abcde,
       Lines({"a", "X", "c", "d", "e"}),
       header + "Diffing: again\n  note: 4\n     4  Moved: d\n     2  CHANGE:b\n", 1,
       "1= 2c 3= 4= 5=", "1= 2c 3= 4= 5="},
      {"entries in another order than SS.EXE's", Lines({"x", "a"}), Lines({"a", "y"}),
       header + "     2     Ins: y\n     1     Del: x\n", 2, "1d 2= -+", "-d 1= 2+"},
      {"an entry no row shows is counted and changes nothing", abcde, abcde,
       header + "    99     Del: ?\n     0  Change: ?\n", 2, "1= 2= 3= 4= 5=", "1= 2= 3= 4= 5="},
      {"CR line ends, tabs and blank lines", abcde, Lines({"a", "b", "c", "d"}),
       "Diffing: A\rAgainst: B\r\r\t     5     Del: e  \r", 1, "1= 2= 3= 4= 5d", "1= 2= 3= 4= -d"},
  };
  for (const Case& c : cases) {
    const TPanes panes = Apply(c.left, c.right, c.output);
    EXPECT_EQ(panes.count, c.count) << c.name;
    EXPECT_EQ(Layout(panes.left), c.leftLayout) << c.name;
    EXPECT_EQ(Layout(panes.right), c.rightLayout) << c.name;
  }
}

TEST(DiffOutputTest, KeywordsOfTheConfiguredLanguage) {
  // "Einfg" is given without a colon and comes back lower-cased with one, and the output's
  // "EINFG:" still has to match it.
  const TDiffKeywords german = TDiffKeywords::Make("Modif:", "Einfg", "Enf:");
  EXPECT_EQ(german.Insert, "einfg:");
  const TPanes panes =
      Apply(Lines({"a", "b"}), Lines({"a", "c", "d"}),
            "h\nh\n     2  Modif: b\n     3  EINFG: d\n     2  Change: b\n", german);
  EXPECT_EQ(panes.count, 2);
  EXPECT_EQ(Layout(panes.left), "1= 2c -+");
}

TEST(DiffOutputTest, RowsKeepNumberAndTextApart) {
  TDiffRows rows;
  std::string text;
  for (int i = 1; i <= 100002; ++i)
    text += (i == 10000 ? "begin" : i == 12345 ? "6789" : "\tx") + std::string("\n");
  rows.LoadText(text);
  ASSERT_EQ(rows.Count(), 100002);
  EXPECT_EQ(rows.RowText(0), "1      x");
  EXPECT_EQ(rows.RowText(9999), "10000begin");
  EXPECT_EQ(rows.LineText(9999), "begin");
  EXPECT_EQ(rows.FindRow(10000), 9999);
  EXPECT_EQ(rows.RowText(12344), "123456789");
  EXPECT_EQ(rows.LineNumber(12344), 12345);
  EXPECT_EQ(rows.NumberPrefix(99999), "100000");   // row index 99999: "%-5d"
  EXPECT_EQ(rows.NumberPrefix(100000), "100001");  // past it: "%-6d"
  EXPECT_EQ(rows.FindRow(100003), -1);
  EXPECT_EQ(rows.FindRow(0), -1);
}

TEST(DiffOutputTest, LineBreaksAndTabsGiveTheLinesText) {
  struct Case {
    std::string text;
    int count;
    const char* lines;  // joined by "|"
    std::size_t longest;
  };
  // CR LF is one break, LF CR two. A tab becomes two blanks whatever its column, and LongestText
  // counts them: "x\t\ty" has length 6. The texts "" and "\n" both join to an empty string, so
  // only the count tells no line from one empty line.
  const Case cases[] = {
      {"", 0, "", 0},
      {"\n", 1, "", 0},
      {"a", 1, "a", 1},
      {"a\r\nbc\rc\n", 3, "a|bc|c", 2},
      {"a\r\r\nb", 3, "a||b", 1},      // a CR ends its line even before another break
      {"a\n\rbcd\r", 3, "a||bcd", 3},  // a break at the very end adds no line
      {"\tx\r\ny\n\t", 3, "  x|y|  ", 3},
      {"x\t\ty\n\n\tz", 3, "x    y||  z", 6},
  };
  for (const Case& c : cases) {
    TDiffRows rows;
    rows.LoadText(c.text);
    EXPECT_EQ(rows.Count(), c.count) << ::testing::PrintToString(c.text);
    std::string lines;
    for (int row = 0; row < rows.Count(); ++row) {
      if (row > 0) lines += '|';
      lines += rows.LineText(row);
      EXPECT_EQ(rows.LineNumber(row), row + 1);
      EXPECT_EQ(rows.Kind(row), lkSame);
    }
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.text);
    EXPECT_EQ(rows.LongestText(), c.longest) << ::testing::PrintToString(c.text);
  }
}

TEST(DiffOutputTest, ReplacedTextsAndKindsStayWithTheirLinesThroughTheLayout) {
  TDiffRows left, right;
  left.LoadText("a\nb\nc\n");
  right.LoadText("n\na\nb\nc\n");
  left.SetRowText(2, "C\tz");
  left.SetKind(1, lkConflict);
  EXPECT_EQ(left.Kind(1), lkConflict);
  EXPECT_EQ(left.Kind(2), lkSame);
  EXPECT_EQ(left.LineText(2), "C  z");
  EXPECT_EQ(left.LongestText(), 4u);
  ASSERT_EQ(ApplyDiffOutput("h\nh\n     1     Ins: n\n", kEnglish, left, right), 1);
  EXPECT_EQ(Layout(left), "-+ 1= 2= 3=");  // the layout sets every row's kind afresh
  EXPECT_EQ(left.FindRow(3), 3);
  EXPECT_EQ(left.LineText(3), "C  z");
  EXPECT_EQ(left.LineText(2), "b");
  EXPECT_EQ(left.LineText(0), "");
}

// The entries applied one at a time in the output's order: a filler is inserted into the other
// pane at the row found, or appended past its end; the row of a line is found by scanning forward
// from its own number.
struct TReferenceRow {
  // 0 for a filler; real lines count from 1.
  int line;
  TDiffLineKind kind;
};
using TReferencePane = std::vector<TReferenceRow>;

int ReferenceFind(const TReferencePane& pane, int n) {
  // Fillers only push lines down, so line n cannot stand above row n - 1 and the scan may begin
  // there.
  for (std::size_t i = static_cast<std::size_t>(std::max(n - 1, 0)); i < pane.size(); ++i) {
    if (pane[i].line == n) return static_cast<int>(i);
    // Line numbers rise down the pane, so a greater one means that n is not there. Fillers hold 0
    // and are passed over.
    if (pane[i].line > n) return -1;
  }
  return -1;
}

std::pair<std::string, std::string> ReferenceLayout(int leftLines, int rightLines,
                                                    const std::string& output) {
  TReferencePane panes[2];
  for (int i = 1; i <= leftLines; ++i) panes[0].push_back({i, lkSame});
  for (int i = 1; i <= rightLines; ++i) panes[1].push_back({i, lkSame});
  std::vector<std::string> lines = rtl::SplitLines(output);
  // The first two lines are the header and are skipped unread.
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const std::string line = rtl::Trim(lines[k]);
    if (line.empty()) continue;
    const TDiffEntry entry = ParseDiffLine(line, kEnglish);
    if (entry.Line < 0 || entry.Kind == lkSame) continue;
    const bool insert = entry.Kind == lkInserted;
    // The number of an insert is looked up in the right pane and its filler goes into the left
    // one; a delete works the other way round, and a change is looked up on the left.
    TReferencePane& found = panes[insert ? 1 : 0];
    TReferencePane& other = panes[insert ? 0 : 1];
    int row = ReferenceFind(found, entry.Line);
    if (row < 0) continue;
    if (entry.Kind != lkChanged) {
      if (static_cast<std::size_t>(row) >= other.size()) row = static_cast<int>(other.size());
      other.insert(other.begin() + row, {0, entry.Kind});
    }
    // Both sides of the row get the kind. A change can be found at a row the other pane does not
    // reach, hence the bounds test.
    for (TReferencePane* pane : {&found, &other})
      if (static_cast<std::size_t>(row) < pane->size())
        (*pane)[static_cast<std::size_t>(row)].kind = entry.Kind;
  }
  std::string layouts[2];
  for (int p = 0; p < 2; ++p)
    for (std::size_t i = 0; i < panes[p].size(); ++i) {
      if (i > 0) layouts[p] += ' ';
      layouts[p] += panes[p][i].line == 0 ? "-" : std::to_string(panes[p][i].line);
      layouts[p] += "dc+=!"[panes[p][i].kind];
    }
  return {layouts[0], layouts[1]};
}

// Adds an installed SS.EXE to the base fixture: tests take real output from SSDiff and hand the
// panes built from it to ExpectConsistent.
class DiffOutputWithSSExeTest : public testing::SourceSafeTest {
 protected:
  void SetUp() override {
    SourceSafeTest::SetUp();
    InstallSourceSafe();
  }

  // SS.EXE's Diff of two texts, with the arguments the view commands use.
  std::string SSDiff(const std::string& left, const std::string& right) {
    EXPECT_TRUE(win::WriteFileText("C:\\Work\\Left.pas", left));
    EXPECT_TRUE(win::WriteFileText("C:\\Work\\Right.pas", right));
    RunCommandLine(kSSExe,
                   "Diff \"C:\\Work\\Left.pas\" \"C:\\Work\\Right.pas\"  -I- -Ds \"-O&C:\\Work\\"
                   "Diff.txt\" \"-O@C:\\Work\\Diff.txt\"");
    // A missing output file gives an empty text, so no entry is applied and the checks on the
    // panes have to notice it.
    return win::ReadFileText("C:\\Work\\Diff.txt").value_or("");
  }

  // Every row holds the line it should: both panes as long, each file's lines once and in order,
  // unchanged rows holding equal text, fillers only opposite inserted or deleted lines, changed
  // rows paired with lines.
  static void ExpectConsistent(const TPanes& panes, const std::vector<std::string>& left,
                               const std::vector<std::string>& right, const std::string& what) {
    // The loop reads both panes by the same row index, so equal length has to hold first. A failed
    // ASSERT leaves only this function; the calling test runs on.
    ASSERT_EQ(panes.left.Count(), panes.right.Count()) << what;
    // The line numbers expected next, moved on inside the FindRow assertions below. The lists must
    // hold their tabs expanded, because they are compared with LineText.
    int nextLeft = 1, nextRight = 1;
    for (int row = 0; row < panes.left.Count(); ++row) {
      const TDiffLineKind kind = panes.left.Kind(row);
      ASSERT_EQ(panes.right.Kind(row), kind) << what << " row " << row;
      if (!panes.left.IsFiller(row)) {
        ASSERT_EQ(panes.left.LineNumber(row), nextLeft) << what << " row " << row;
        ASSERT_EQ(panes.left.LineText(row), left[static_cast<std::size_t>(nextLeft - 1)]);
        ASSERT_EQ(panes.left.FindRow(nextLeft++), row);
      }
      if (!panes.right.IsFiller(row)) {
        ASSERT_EQ(panes.right.LineNumber(row), nextRight) << what << " row " << row;
        ASSERT_EQ(panes.right.LineText(row), right[static_cast<std::size_t>(nextRight - 1)]);
        ASSERT_EQ(panes.right.FindRow(nextRight++), row);
      }
      switch (kind) {
        case lkSame:
          ASSERT_EQ(panes.left.LineText(row), panes.right.LineText(row)) << what << " row " << row;
          ASSERT_FALSE(panes.left.IsFiller(row) || panes.right.IsFiller(row)) << what;
          break;
        case lkChanged:
          ASSERT_NE(panes.left.LineText(row), panes.right.LineText(row)) << what << " row " << row;
          ASSERT_FALSE(panes.left.IsFiller(row) || panes.right.IsFiller(row)) << what;
          break;
        case lkInserted:
          ASSERT_TRUE(panes.left.IsFiller(row) && !panes.right.IsFiller(row)) << what << row;
          break;
        case lkDeleted:
          ASSERT_TRUE(!panes.left.IsFiller(row) && panes.right.IsFiller(row)) << what << row;
          break;
        default:
          FAIL() << what << " row " << row;
      }
    }
    // Ending one past the last line shows that no line is missing from its pane.
    EXPECT_EQ(nextLeft, static_cast<int>(left.size()) + 1) << what;
    EXPECT_EQ(nextRight, static_cast<int>(right.size()) + 1) << what;
  }
};

// The number of lines two files share in order (what a minimal comparison keeps unchanged).
std::size_t CommonLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // After each round previous[j] holds the count for the lines of a taken so far and the first j
  // lines of b. The swap puts the finished row there, which is why the result is read from
  // previous. Column 0 stays 0 in both. The files x y z and y z x share two lines in order.
  std::vector<std::size_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j)
      current[j] =
          a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

TEST_F(DiffOutputWithSSExeTest, RandomPairsGiveEveryLineItsRowAndMarkExactlyTheChanges) {
  // A fixed seed makes the generator give the same numbers in every run.
  std::mt19937 random(2814);
  for (int pair = 0; pair < 10; ++pair) {
    const int size = pair == 0 ? 0 : static_cast<int>(random() % 3500);
    std::vector<std::string> left, right;
    // With only 40 different texts lines repeat often, so there are many ways to match the two
    // files.
    for (int i = 0; i < size; ++i) left.push_back("line " + std::to_string(random() % 40));
    // Edits in runs: some lines changed, deleted or inserted, most kept.
    for (std::size_t i = 0; i < left.size(); ++i) {
      // Of the twelve values one changes the line, one deletes it, one puts a new line before it
      // and nine keep it.
      switch (random() % 12) {
        case 0:
          right.push_back("changed " + std::to_string(random() % 5));
          break;
        case 1:
          break;
        case 2:
          right.push_back("new " + std::to_string(random()));
          right.push_back(left[i]);
          break;
        default:
          right.push_back(left[i]);
      }
    }
    // Pairs 1, 4 and 7 get one more line on the right, pairs 2, 5 and 8 one more on the left, so
    // the files also differ at their very end.
    if (pair % 3 == 1) right.push_back("\tappended");
    if (pair % 3 == 2) left.push_back("only left");
    const std::string output = SSDiff(Lines(left), Lines(right));
    // SS.EXE has been given the raw tabs; from here on the lists need the expanded text that the
    // panes hold.
    for (auto* lines : {&left, &right})
      for (std::string& line : *lines) line = TDiffRows::ExpandTabs(line);
    const TPanes panes = Apply(Lines(left), Lines(right), output);
    const std::string what = "pair " + std::to_string(pair);
    ExpectConsistent(panes, left, right, what);
    int same = 0;
    for (int row = 0; row < panes.left.Count(); ++row) same += panes.left.Kind(row) == lkSame;
    // ExpectConsistent has shown that unchanged rows hold equal text. Reaching the greatest number
    // possible shows that no line the files share was marked needlessly.
    EXPECT_EQ(static_cast<std::size_t>(same), CommonLines(left, right)) << what;
    // The same rows as the entries applied one by one in SS.EXE's order.
    const auto [leftLayout, rightLayout] =
        ReferenceLayout(static_cast<int>(left.size()), static_cast<int>(right.size()), output);
    EXPECT_EQ(Layout(panes.left), leftLayout) << what;
    EXPECT_EQ(Layout(panes.right), rightLayout) << what;
    // And the same when the entries come in another order.
    std::vector<std::string> entries = rtl::SplitLines(output);
    // More than three lines leave at least two to reorder behind the header, which has to stay in
    // front.
    if (entries.size() > 3) {
      std::shuffle(entries.begin() + 2, entries.end(), random);
      std::string shuffled;
      for (const std::string& line : entries) shuffled += line + "\n";
      const TPanes again = Apply(Lines(left), Lines(right), shuffled);
      EXPECT_EQ(Layout(again.left), leftLayout) << what << " shuffled";
      EXPECT_EQ(again.count, panes.count);
    }
  }
}

TEST_F(DiffOutputWithSSExeTest,
       LongFilesAreNumberedAndMarkedPastLinesTenThousandAndHundredThousand) {
  std::vector<std::string> left, right;
  for (int i = 1; i <= 150000; ++i)
    left.push_back((i % 2 ? "begin" : "6789") + std::to_string(i % 977));
  right = left;
  // Around 10,000 and 100,000: a change, an insert and a delete each.
  for (std::size_t at : {100001u, 10001u}) {
    right[at] = "changed";
    right.insert(right.begin() + static_cast<std::ptrdiff_t>(at - 5), "12345inserted");
    right.erase(right.begin() + static_cast<std::ptrdiff_t>(at + 7));
  }
  const TPanes panes = Apply(Lines(left), Lines(right), SSDiff(Lines(left), Lines(right)));
  ExpectConsistent(panes, left, right, "long files");
  EXPECT_EQ(panes.count, 6);
  int marked = 0;
  for (int row = 0; row < panes.left.Count(); ++row) marked += panes.left.Kind(row) != lkSame;
  EXPECT_EQ(marked, 6);
  const int changed = panes.left.FindRow(100002);
  EXPECT_EQ(panes.left.Kind(changed), lkChanged);
  EXPECT_EQ(panes.right.RowText(changed), panes.right.NumberPrefix(changed) + "changed");
  EXPECT_EQ(panes.left.RowText(panes.left.FindRow(10000)), "10000" + left[9999]);
  EXPECT_EQ(panes.left.NumberPrefix(panes.left.FindRow(9999)), "9999 ");
  EXPECT_EQ(panes.left.NumberPrefix(panes.left.FindRow(140000)), "140000");
}

}  // namespace
}  // namespace qrv
