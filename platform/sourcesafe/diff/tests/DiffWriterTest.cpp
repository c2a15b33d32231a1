/*
 * Writes the textual diff of small texts and compares it byte for byte with the expected report.
 * The tests pass through one helper that splits both texts, diffs the lines and formats the hunks,
 * so they cover that whole chain. Two of them also replay the report on a pair of panes, which
 * shows that a reader of the text can line both files up again from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DiffPanes.h"
#include "ssdiff/DiffWriter.h"
#include "ssdiff/TextLines.h"

namespace {

using ssdiff::TDiffHunk;

std::string Write(std::string_view leftText, std::string_view rightText,
                  const ssdiff::TDiffKeywords& keywords = {}) {
  const auto left = ssdiff::SplitLines(leftText);
  const auto right = ssdiff::SplitLines(rightText);
  std::string out;
  // The views in left and right point into the caller's texts, which outlive this call.
  ssdiff::WriteSourceSafeDiff(out, "C:\\Old.pas", "C:\\New.pas", ssdiff::DiffLines(left, right),
                              left, right, keywords);
  return out;
}

TEST(WriteSourceSafeDiff, WritesHeaderThenOneEntryPerDifferingLine) {
  const std::string out = Write("a\nb\nc\nd\ne\nf\n", "a\nB\nc\ne\nf\ng\nh\n");
  EXPECT_EQ(out,
            "Diffing: C:\\Old.pas\n"
            "Against: C:\\New.pas\n"
            "\n"
            "     2  Change: b\n"
            "            To: B\n"
            "     4     Del: d\n"
            "     6     Ins: g\n"
            "     7     Ins: h\n");
}

TEST(WriteSourceSafeDiff, IdenticalFilesGiveTheHeaderOnly) {
  // A missing final line break makes no difference, and without hunks even the blank line after
  // the header is left out.
  EXPECT_EQ(Write("same\n", "same"), "Diffing: C:\\Old.pas\nAgainst: C:\\New.pas\n");
  std::string out;
  // Line breaks inside a name become one blank each, so the header keeps its two lines.
  ssdiff::WriteSourceSafeDiff(out, "a\nb", "c\r", {}, {}, {});
  EXPECT_EQ(out, "Diffing: a b\nAgainst: c \n");
}

TEST(WriteSourceSafeDiff, ChangeWithALongerSideAndEmptyLines) {
  // Three left lines against two right ones: the first two are paired as changes, the third is
  // left over as a deletion. An empty text leaves no blank after the colon.
  const std::string out = Write("x\n1\n2\n3\ny\n", "x\n\n\ny\n");
  EXPECT_EQ(out,
            "Diffing: C:\\Old.pas\n"
            "Against: C:\\New.pas\n"
            "\n"
            "     2  Change: 1\n"
            "            To:\n"
            "     3  Change: 2\n"
            "            To:\n"
            "     4     Del: 3\n");
  const auto panes = ssdiff::testing::ApplyDiffOutput(out, "x\n1\n2\n3\ny\n", "x\n\n\ny\n");
  EXPECT_EQ(ssdiff::testing::CheckPanesAlign(panes, "x\n1\n2\n3\ny\n", "x\n\n\ny\n", {}), "");
  EXPECT_EQ(panes.DiffCount, 3);
}

TEST(WriteSourceSafeDiff, LanguagesGiveTheirWordsAndAlignTheTexts) {
  const auto german = ssdiff::DiffKeywordsForLanguage("german");
  ASSERT_TRUE(german);
  EXPECT_EQ(german->Change, "\xC4nderung");
  EXPECT_EQ(german->Delete, "Enf");
  EXPECT_EQ(german->Insert, "Einfg");
  const auto french = ssdiff::DiffKeywordsForLanguage("FRENCH");
  ASSERT_TRUE(french);
  EXPECT_EQ(french->Change, "Modif");
  EXPECT_EQ(ssdiff::DiffKeywordsForLanguage("English")->Change, "Change");
  EXPECT_FALSE(ssdiff::DiffKeywordsForLanguage("Klingon"));

  const std::string out = Write("a\nb\n", "A\nb\nc\n", *german);
  // The keywords are right-aligned to the longest one, here eight characters, so To: moves two
  // columns further right than in English.
  EXPECT_EQ(out.substr(out.find("\n\n") + 2),
            "     1  \xC4nderung: a\n"
            "              To: A\n"
            "     3     Einfg: c\n");
  const auto panes = ssdiff::testing::ApplyDiffOutput(out, "a\nb\n", "A\nb\nc\n",
                                                      {"\xC4nderung:", "einfg:", "enf:"});
  EXPECT_EQ(ssdiff::testing::CheckPanesAlign(panes, "a\nb\n", "A\nb\nc\n", {}), "");
}

TEST(CountDiffEntries, CountsAChangedPairOnce) {
  EXPECT_EQ(ssdiff::CountDiffEntries({}), 0u);
  // A hunk counts as many entries as its longer side has lines: 3 + 1 + 4 = 8.
  EXPECT_EQ(ssdiff::CountDiffEntries({{0, 2, 0, 3}, {5, 1, 6, 0}, {9, 0, 9, 4}}), 8u);
}

}  // namespace
