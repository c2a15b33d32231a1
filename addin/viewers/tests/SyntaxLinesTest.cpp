// The syntax highlighter: runs and their kinds for the installed Syntax.ini and for a small one
// that shows the marker rules, and the painting of the runs in the editor's styles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewerTestSupport.h"
#include "addin/viewers/TDiffOutput.h"
#include "addin/viewers/TSyntaxLines.h"
#include "vcl/Graphics.h"

namespace qrv {
namespace {

// A row's runs as "text/kind" pieces: W word, C comment, B blank, S symbol, R reserved.
std::string Runs(const TSyntaxLines& syntax, int row) {
  std::string result;
  for (const TSyntaxRun& run : syntax.Runs(row)) {
    if (!result.empty()) result += ' ';
    result += run.Text + "/" + "WCBSR"[run.Kind];
  }
  return result;
}

TDiffRows RowsOf(const std::string& text) {
  TDiffRows rows;
  rows.LoadText(text);
  return rows;
}

class SyntaxLinesTest : public testing::ViewerTest {};

TEST_F(SyntaxLinesTest, TheInstalledFileColoursPascalCAndForms) {
  struct Case {
    const char* file;
    std::string text;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"Main.pas",
       "x := 1; // note\nBegin\n{ a\nb *) c\n}end",
       {"x/W  /B :=/S  /B 1/W ;/S  /B ///C  /C note/C", "Begin/R", "{/C  /C a/C",
        "b/C  /C *)/C  /C c/C", "}/C end/R"}},
      {"Unit.CPP",
       "int x; /* a */ y\n// c",
       {"int/R  /B x/W ;/S  /B /*/C  /C a/C  /C *//C  /B y/W", "///C  /C c/C"}},
      {"Form1.dfm",
       "object Form1: TForm1\nend",
       {"object/R  /B Form1/W :/S  /B TForm1/W", "end/R"}},
      {"Readme.txt", "begin { x", {"begin { x/W"}},
  };
  for (const Case& c : cases) {
    const TDiffRows rows = RowsOf(c.text);
    const TSyntaxLines syntax(c.file, rows);
    ASSERT_EQ(rows.Count(), static_cast<int>(c.runs.size())) << c.file;
    for (int row = 0; row < rows.Count(); ++row)
      EXPECT_EQ(Runs(syntax, row), c.runs[static_cast<std::size_t>(row)])
          << c.file << " row " << row;
  }
}

TEST_F(SyntaxLinesTest, MarkersOfAnOwnFileAndBlocksAcrossFillers) {
  Write(std::string(kInstallFolder) + "\\Syntax.ini",
        "[types]\r\n.x=X\r\n[X]\r\nLineRemark=  //   --\r\nBlockRemS={ (*\r\nBlockRemE=} *)\r\n"
        "[XWords]\r\nif=\r\n");
  TDiffRows left, right;
  left.LoadText("a;//b\n{ x\ny\n}z\nif --q\n{}if\nc:=--d");
  right.LoadText("a;//b\ny\n}z\nif --q\n{}if\nc:=--d");
  // Line 2 deleted: the right pane gets a filler in the middle of the block comment.
  ASSERT_EQ(ApplyDiffOutput("h\nh\n     2  Del: { x\n", TDiffKeywords::Make("Change", "Ins", "Del"),
                            left, right),
            1);
  const TSyntaxLines syntax("File.x", left);
  const std::vector<std::string> expected = {"a/W ;///C b/C", "{/C  /C x/C",       "y/C",
                                             "}/C z/W",       "if/R  /B --/C q/C", "{/C }/C if/R",
                                             "c/W :=--/C d/C"};
  for (int row = 0; row < left.Count(); ++row)
    EXPECT_EQ(Runs(syntax, row), expected[static_cast<std::size_t>(row)]) << "row " << row;
  // Rows asked for from the bottom up (a pane first shown at its end) get the same runs.
  const TSyntaxLines fromBottom("File.x", left);
  for (int row = left.Count() - 1; row >= 0; --row)
    EXPECT_EQ(Runs(fromBottom, row), expected[static_cast<std::size_t>(row)]) << "row " << row;
  const TSyntaxLines other("File.x", right);
  EXPECT_EQ(Runs(other, 1), "");  // the filler
  EXPECT_EQ(Runs(other, 2), "y/W");
  // A missing Syntax.ini colours nothing.
  ASSERT_TRUE(win::DeleteFile(std::string(kInstallFolder) + "\\Syntax.ini"));
  const TSyntaxLines none("File.x", left);
  EXPECT_FALSE(none.Known());
  EXPECT_EQ(Runs(none, 0), "a;//b/W");
}

TEST_F(SyntaxLinesTest, RunsArePaintedOneAfterTheOtherInTheEditorsStyles) {
  const TDiffRows rows = RowsOf("begin x; { note");
  TSyntaxLines syntax("Main.pas", rows);
  vcl::TBitmap bitmap(400, 20);
  vcl::TCanvas& canvas = *bitmap.Canvas();
  canvas.Font()->SetColor(vcl::clGreen);
  canvas.Brush()->SetColor(vcl::clYellow);
  canvas.ClearOperations();
  syntax.DrawLine(canvas, {10, 2, 400, 18}, 0);
  const std::vector<vcl::TDrawOp>& ops = canvas.Operations();
  const std::vector<TSyntaxRun> runs = syntax.Runs(0);
  ASSERT_EQ(ops.size(), runs.size());
  int left = 10;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const TSyntaxRun& run = runs[i];
    EXPECT_EQ(ops[i].Text, run.Text);
    EXPECT_EQ(ops[i].Rect.Left, left) << run.Text;
    const vcl::TColor colour = run.Kind == rkComment    ? vcl::clNavy
                               : run.Kind == rkReserved ? vcl::clBlack
                                                        : vcl::clMaroon;
    EXPECT_EQ(ops[i].FontColor, vcl::ColorToRGB(colour)) << run.Text;
    EXPECT_EQ(ops[i].FontStyle.Contains(vcl::fsBold), run.Kind == rkReserved) << run.Text;
    EXPECT_EQ(ops[i].FontStyle.Contains(vcl::fsItalic), run.Kind == rkComment) << run.Text;
    // Each run moves the next one by its width in its own style (bold is wider).
    canvas.Font()->SetStyle(ops[i].FontStyle);
    left += canvas.TextWidth(run.Text);
    canvas.Font()->SetStyle({});
  }
  // The canvas is left as it was.
  EXPECT_EQ(canvas.Font()->Color(), vcl::clGreen);
  EXPECT_EQ(canvas.Brush()->Color(), vcl::clYellow);
}

}  // namespace
}  // namespace qrv
