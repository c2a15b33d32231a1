// The file difference window over real SS.EXE output: rows, titles and legend, navigation by key,
// the panes scrolling together, search, Ctrl+C, the drawing of rows, the text viewer behind a
// pane and the window's own Options button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewerTestSupport.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/TFrmOptions.h"
#include "addin/viewers/TFrmFileDiff.h"
#include "addin/viewers/TQRVViewCommands.h"
#include "vcl/Clipbrd.h"
#include "vcl/RobotGTest.h"
#include "vcl/StdCtrls.h"
#include "win/EnvironmentVariables.h"

namespace qrv {
namespace {

// Both sources and the SS.EXE output sit at fixed paths, so opening a second pair of texts in one
// test overwrites the files of the first.
constexpr const char* kLeft = "C:\\Work\\Left.pas";
constexpr const char* kRight = "C:\\Work\\Right.pas";
constexpr const char* kOutput = "C:\\Work\\Diff.txt";

// Both ends are included and every line ends in CRLF: Numbered("tail", 10, 60) gives the 51 lines
// "tail10;" to "tail60;". A `from` above `to` gives an empty string.
std::string Numbered(const std::string& prefix, int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += prefix + std::to_string(i) + ";\r\n";
  return text;
}

class FileDiffTest : public testing::ViewerTest {
 protected:
  // Both files, SS.EXE's Diff between them, and the window over them, shown.
  TFormPtr<TFrmFileDiff> Open(const std::string& left, const std::string& right) {
    Write(kLeft, left);
    Write(kRight, right);
    // The order matters: SS.EXE compares the files just written, and the window is then built from
    // the output it leaves in kOutput.
    TQRVViewCommands commands;
    RunCommandLine(kSSExe, commands.DiffArguments(kLeft, kRight, kOutput));
    TFormPtr<TFrmFileDiff> form =
        QRVFormFactory()->CreateFrmFileDiff(kLeft, kRight, kOutput, "left title", "right title");
    // A fixed size keeps the pane widths and the number of visible rows the same for the scrolling
    // and drawing tests.
    form->SetBounds(10, 10, 700, 400);
    form->Show();
    return form;
  }

  // Ten blocks apart: rows 2-3 changed, 7 deleted (a filler on the right), 10-11 inserted.
  TFormPtr<TFrmFileDiff> OpenThreeBlocks() {
    const std::string left =
        "a0;\r\na1;\r\nb2;\r\nb3;\r\na4;\r\na5;\r\na6;\r\nd7;\r\na8;\r\na9;\r\n" +
        Numbered("tail", 10, 60);
    const std::string right = "a0;\r\na1;\r\nB2;\r\nB3;\r\na4;\r\na5;\r\na6;\r\na8;\r\na9;\r\n" +
                              std::string("i10;\r\ni11;\r\n") + Numbered("tail", 10, 60);
    return Open(left, right);
  }
};

TEST_F(FileDiffTest, RowsTitlesAndLegendOfTheWindow) {
  auto form = Open("one;\r\ntwo;\r\nthree;\r\nfour;\r\nfive;\r\n",
                   "one;\r\ntwo;\r\nthree;\r\nfour;\r\nfive;\r\nsix;\r\nseven;\r\neight;\r\n");
  EXPECT_EQ(form->Caption(), "Difference Viewer");
  EXPECT_EQ(form->stbarFileNames->Panels()->Items(0)->Text(), "left title");
  EXPECT_EQ(form->stbarFileNames->Panels()->Items(1)->Text(), "right title");
  EXPECT_EQ(form->DiffCount, 3);
  ASSERT_EQ(form->lbLeftPane->Count(), 8);
  ASSERT_EQ(form->lbRightPane->Count(), 8);
  // Five lines on the left against eight on the right leave rows 5 to 7 without left text. The
  // filler still carries the kind of the line opposite, so both panes report lkInserted.
  for (int row = 5; row < 8; ++row) {
    EXPECT_TRUE(form->LeftRows.IsFiller(row));
    EXPECT_EQ(form->LeftRows.Kind(row), lkInserted);
    EXPECT_EQ(form->RightRows.Kind(row), lkInserted);
  }
  // The first difference is selected in both panes; it is the only block, running to the end.
  EXPECT_EQ(form->lbLeftPane->ItemIndex(), 5);
  EXPECT_EQ(form->lbRightPane->ItemIndex(), 5);
  // The two bounds lie just outside the blocks: the block covers rows 5 to 7, so the row after the
  // first block is 8 and the row before the last block is 4. One block is both first and last
  // here, which leaves neither button anywhere to go.
  EXPECT_EQ(form->AfterFirstBlock, 8);
  EXPECT_EQ(form->BeforeLastBlock, 4);
  EXPECT_FALSE(form->btnNextDiff->Enabled());
  EXPECT_FALSE(form->btnPrevDiff->Enabled());
  std::vector<std::string> legend;
  for (int i = 0; i < form->StatusBar->Panels()->Count(); ++i)
    legend.push_back(form->StatusBar->Panels()->Items(i)->Text());
  EXPECT_EQ(legend,
            (std::vector<std::string>{"Deleted Lines", "Changed Lines", "Inserted Lines", ""}));
  // Each pane half the title bar, less a pixel.
  EXPECT_EQ(form->lbLeftPane->Width(), form->stbarFileNames->Width() / 2 - 1);
  EXPECT_EQ(form->lbLeftPane->ScrollWidth(), form->lbRightPane->ScrollWidth());
}

TEST_F(FileDiffTest, OnlyHeaderLinesMarkNothingAndDisableBothButtons) {
  auto form = Open("same;\r\n", "same;\r\n");
  EXPECT_EQ(form->DiffCount, 0);
  // With no block to select, the selection falls back to the first row.
  EXPECT_EQ(form->lbLeftPane->ItemIndex(), 0);
  EXPECT_FALSE(form->btnNextDiff->Enabled());
  EXPECT_FALSE(form->btnPrevDiff->Enabled());
}

TEST_F(FileDiffTest, KeysMoveBetweenTheBlocks) {
  auto form = OpenThreeBlocks();
  ASSERT_EQ(form->LeftRows.Kind(2), lkChanged);
  ASSERT_EQ(form->LeftRows.Kind(7), lkDeleted);
  ASSERT_EQ(form->RightRows.Kind(10), lkInserted);
  struct Step {
    vcl::WORD key;
    vcl::TShiftState shift;
    int selected;
  };
  using vcl::ssCtrl;
  using vcl::ssShift;
  // The steps depend on each other: each starts from the row the previous one left, and the first
  // from row 2, where the window opens. The blocks start at rows 2, 7 and 10, so moving down from
  // 10 to 11 is what puts the selection inside a block.
  const Step steps[] = {
      {vcl::VK_F7, {}, 7},
      {vcl::VK_F7, {}, 10},
      {vcl::VK_F7, {}, 10},                 // the last block: stays
      {vcl::VK_F7, {ssShift, ssCtrl}, 10},  // Shift+Ctrl+F7 does nothing
      {vcl::VK_DOWN, {}, 11},
      {vcl::VK_F7, {ssShift}, 10},  // inside a block: to its own start first
      {vcl::VK_F6, {ssCtrl}, 7},    // F6 with any modifier goes back
      {vcl::VK_F6, {}, 2},
      {vcl::VK_F6, {}, 2},
  };
  for (const Step& step : steps) {
    // The keys go to the left pane alone, so the check on the right pane shows that its selection
    // follows.
    vcl::PressKey(*form->lbLeftPane, step.key, step.shift);
    EXPECT_EQ(form->lbLeftPane->ItemIndex(), step.selected) << "key " << step.key;
    EXPECT_EQ(form->lbRightPane->ItemIndex(), step.selected) << "key " << step.key;
  }
  EXPECT_FALSE(form->btnPrevDiff->Enabled());
  EXPECT_TRUE(form->btnNextDiff->Enabled());
  // Esc closes the window.
  vcl::PressKey(*form->lbLeftPane, vcl::VK_ESCAPE);
  EXPECT_FALSE(form->Visible());
}

TEST_F(FileDiffTest, PanesScrollTogetherOnce) {
  auto form = OpenThreeBlocks();
  // The window opens on the first difference, so both panes are put at the top to give the counts
  // below a known start.
  form->lbLeftPane->SetTopIndex(0);
  form->lbRightPane->SetTopIndex(0);
  // The exact 3 matters in both panes: if the following pane passed the scroll back to the first,
  // the rows would move more than once.
  vcl::TurnWheel(*form->lbLeftPane, {20, 20}, -120);  // three rows down
  EXPECT_EQ(form->lbLeftPane->TopIndex(), 3);
  EXPECT_EQ(form->lbRightPane->TopIndex(), 3);
  // This time the message goes to the right pane, which shows that the coupling works in both
  // directions: one line down takes both from 3 to 4.
  form->lbRightPane->Perform(vcl::WM_VSCROLL, vcl::MakeWParam(vcl::SB_LINEDOWN, 0), 0);
  EXPECT_EQ(form->lbLeftPane->TopIndex(), 4);
  EXPECT_EQ(form->lbRightPane->TopIndex(), 4);
  // A click selects the row in both and gives the other pane its top row.
  form->lbRightPane->SetTopIndex(9);
  // The point lies in the third visible row, two full row heights down plus five pixels.
  vcl::ClickAt(*form->lbRightPane, {40, form->RowHeight() * 2 + 5});
  EXPECT_EQ(form->lbLeftPane->ItemIndex(), form->lbRightPane->ItemIndex());
  EXPECT_EQ(form->lbLeftPane->TopIndex(), form->lbRightPane->TopIndex());
}

TEST_F(FileDiffTest, SearchFindsCapitalsWithoutWrappingAndCtrlCCopiesTheRow) {
  auto form = OpenThreeBlocks();
  // Searching starts from the selected row, so the tests go back to row 0 instead of the first
  // difference.
  form->SelectLine(0);
  vcl::PressKey(*form->lbLeftPane, vcl::VK_F3);  // no search text yet
  EXPECT_EQ(form->lbLeftPane->ItemIndex(), 0);
  {
    // The query dialog runs while the key press is being handled, so the robot has to know its
    // answer beforehand.
    vcl::TTestRobot robot;
    robot.ExpectForm("TForm", [](vcl::TCustomForm& query) {
      vcl::FindIn<vcl::TEdit>(query, "Edit")->SetText("Tail5");
      vcl::Click(query, "OK");
    });
    vcl::PressKey(*form->lbLeftPane, 'F', {vcl::ssCtrl});
  }
  // The text is kept in capitals, and it still finds the lower-case "tail50;". Tests that set
  // SearchText directly therefore write it in capitals too.
  EXPECT_EQ(form->SearchText, "TAIL5");
  const int first = form->LeftRows.FindRow(51);  // "tail50;"
  ASSERT_EQ(form->LeftRows.LineText(first), "tail50;");
  EXPECT_EQ(form->lbLeftPane->ItemIndex(), first);
  EXPECT_EQ(form->lbRightPane->ItemIndex(), first);
  EXPECT_EQ(form->lbLeftPane->TopIndex(), form->lbRightPane->TopIndex());
  EXPECT_LT(form->lbLeftPane->TopIndex(), first);  // centred
  // Nine presses go from tail50 to tail59, one match each. The tenth finds nothing, as "tail60;"
  // does not contain the text, and leaves the selection alone.
  for (int next = 51; next <= 59; ++next) vcl::PressKey(*form->lbLeftPane, vcl::VK_F3);
  EXPECT_EQ(form->LeftRows.LineText(form->lbLeftPane->ItemIndex()), "tail59;");
  vcl::PressKey(*form->lbLeftPane, vcl::VK_F3);  // no wrap to the top
  EXPECT_EQ(form->LeftRows.LineText(form->lbLeftPane->ItemIndex()), "tail59;");
  // Digits find the number prefix too.
  form->SearchText = "12";
  form->SelectLine(0);
  vcl::PressKey(*form->lbLeftPane, vcl::VK_F3);
  EXPECT_EQ(form->LeftRows.LineNumber(form->lbLeftPane->ItemIndex()), 12);

  // The copied row has its number padded to five characters, then the text and a line end.
  vcl::PressKey(*form->lbLeftPane, 'C', {vcl::ssCtrl});
  EXPECT_EQ(vcl::Clipboard()->AsText(), "12   tail11;\r\n");
  form->SelectLine(7);
  // Ctrl+X copies just as Ctrl+C does. The pane that gets the key decides which side is copied,
  // and a filler has neither number nor text, which leaves a single space.
  vcl::PressKey(*form->lbRightPane, 'X', {vcl::ssCtrl});  // the filler opposite line 8
  EXPECT_EQ(vcl::Clipboard()->AsText(), " \r\n");
}

TEST_F(FileDiffTest, RowsAreDrawnInTheColoursOfTheirKindsWithSearchMarks) {
  {
    // The settings are written before the window is opened, so that it starts with these colours.
    // Syntax colours are off here; the Options button test covers them.
    auto diffView = QRVRegFactory()->CreateRegDiffView();
    diffView->SetChangeColor(vcl::clFuchsia);
    diffView->SetDeleteColor(vcl::clTeal);
    diffView->SetSyntax(false);
  }
  auto form = OpenThreeBlocks();
  form->SearchText = "A5";
  // From the top, the changed rows 2 and 3, the match in row 5 and the deleted row 7 are all in
  // view.
  form->lbLeftPane->SetTopIndex(0);
  vcl::TCanvas& canvas = *form->lbLeftPane->Canvas();
  // Dropping the operations recorded so far makes the flags below speak for this repaint alone.
  canvas.ClearOperations();
  form->lbLeftPane->Repaint();
  vcl::Application()->ProcessMessages();
  bool changedFilled = false, deletedFilled = false, sameFilled = false, marked = false;
  for (const vcl::TDrawOp& op : canvas.Operations()) {
    if (op.Kind == vcl::TDrawOp::FillRect) {
      // The recorded colours are plain RGB values, so the named ones are converted before
      // comparing; clHighlight is a system colour and would not match otherwise.
      changedFilled |= op.BrushColor == vcl::ColorToRGB(vcl::clFuchsia);
      deletedFilled |= op.BrushColor == vcl::ColorToRGB(vcl::clTeal);
      sameFilled |= op.BrushColor == vcl::ColorToRGB(vcl::clWhite);
    }
    if (op.Kind == vcl::TDrawOp::TextRect && op.Text == "a5" &&
        op.BrushColor == vcl::ColorToRGB(vcl::clHighlight) &&
        op.FontColor == vcl::ColorToRGB(vcl::clHighlightText))
      marked = true;
  }
  EXPECT_TRUE(changedFilled);
  EXPECT_TRUE(deletedFilled);
  EXPECT_TRUE(sameFilled);
  EXPECT_TRUE(marked) << "the match is drawn again in the highlight colours, as the row spells it";
}

// Whether a repaint of the list draws some text in bold: the reserved words of the syntax
// colours (the fixture's editor settings make them bold, nothing else).
bool DrawsBold(vcl::TCustomListBox& list) {
  vcl::TCanvas& canvas = *list.Canvas();
  // Without this, bold text from an earlier painting would still count, and a second call on the
  // same list could not turn false.
  canvas.ClearOperations();
  list.Repaint();
  vcl::Application()->ProcessMessages();
  for (const vcl::TDrawOp& op : canvas.Operations())
    if (op.Kind == vcl::TDrawOp::TextRect && op.FontStyle.Contains(vcl::fsBold)) return true;
  return false;
}

// The Options button shows the colour page alone, its example rows in syntax colours; switching
// the syntax colours off there takes effect in the window at once.
TEST_F(FileDiffTest, TheOptionsButtonsSyntaxSettingTakesEffectInTheWindowAtOnce) {
  auto form = Open("procedure A;\r\nbegin\r\nend;\r\n", "procedure B;\r\nbegin\r\nend;\r\n");
  // The later checks for no bold text mean something only if the window drew some to begin with.
  ASSERT_TRUE(DrawsBold(*form->lbLeftPane));
  vcl::TTestRobot robot;
  bool exampleInSyntaxColours = false;
  // The handler runs inside the button's click below, while the options dialog is open, so the
  // result is carried out through a captured local.
  robot.ExpectForm("TFrmOptions", [&](vcl::TCustomForm& f) {
    auto& options = dynamic_cast<TFrmOptions&>(f);
    EXPECT_EQ(options.pgcOptions->ActivePage(), options.tabsDiffViewer);
    EXPECT_FALSE(options.tabsGeneral->TabVisible());
    exampleInSyntaxColours = DrawsBold(*options.lbExample);
    vcl::ClickAt(*options.chkbSyntax, {4, options.chkbSyntax->Height() / 2});
    // The example rows follow the check box at once, before OK stores the setting.
    EXPECT_FALSE(DrawsBold(*options.lbExample));
    vcl::Click(f, "btnOK");
  });
  form->btnOptions->Click();
  EXPECT_TRUE(exampleInSyntaxColours);
  EXPECT_FALSE(QRVRegFactory()->CreateRegDiffView()->GetSyntax());
  EXPECT_FALSE(DrawsBold(*form->lbLeftPane));
  EXPECT_FALSE(DrawsBold(*form->lbRightPane));
}

TEST_F(FileDiffTest, DoubleClickAndTheViewButtonOpenTheFileBehindAPane) {
  Install("proc_child", "C:\\Tools\\Viewer.exe");
  QRVRegFactory()->CreateRegOptions()->SetAsciiViewer("C:\\Tools\\Viewer.exe");
  win::SetEnvironmentVariable("QRV_VIEWER_LOG", std::string("C:\\Work\\viewer.log"));
  auto form = OpenThreeBlocks();
  form->lbRightPane->OnDblClick(form->lbRightPane);
  form->lbRightPane->SetFocus();
  form->btnViewFile->Click();
  win::SetEnvironmentVariable("QRV_VIEWER_LOG", std::nullopt);
  const std::string log = Read("C:\\Work\\viewer.log");
  const std::size_t right = log.find(std::string("file=") + kRight + "\n");
  const std::size_t left = log.find(std::string("file=") + kLeft + "\n");
  ASSERT_NE(right, std::string::npos) << log;
  ASSERT_NE(left, std::string::npos) << log;
  // The order in the log ties each file to its action: the double-click on the right pane opened
  // kRight, and the button after it opened kLeft.
  EXPECT_LT(right, left);
  // Only the right file contains "i10;", so the viewer received that file's contents as well as
  // its name.
  EXPECT_NE(log.find("i10;"), std::string::npos);
}

TEST_F(FileDiffTest, AnUnreadableOrForeignOutputIsReportedAndTheWindowStillOpens) {
  Write(kLeft, "a;\r\nb;\r\n");
  Write(kRight, "a;\r\nc;\r\n");
  Write(kOutput, "Diffing: x\r\nAgainst: y\r\n\r\n    40  Change: b\r\n     2  Change: b\r\n");
  vcl::TTestRobot robot;
  // Each message appears while its window is being created, so both are announced beforehand, in
  // the order of the two windows below.
  robot.ExpectMessage("do not fit the files: 1 entries name lines the files do not have", vcl::mrOk)
      .ExpectMessage("Can not read the differences from C:\\Work\\Missing.txt", vcl::mrOk);
  auto form = QRVFormFactory()->CreateFrmFileDiff(kLeft, kRight, kOutput, "l", "r");
  // The count covers both entries read, including the one that could not be applied.
  EXPECT_EQ(form->DiffCount, 2);
  EXPECT_EQ(form->LeftRows.Kind(1), lkChanged);  // what fitted is applied
  auto missing =
      QRVFormFactory()->CreateFrmFileDiff(kLeft, kRight, "C:\\Work\\Missing.txt", "l", "r");
  // The rows come from the source files, so both lines are listed even without any differences to
  // mark.
  EXPECT_EQ(missing->lbLeftPane->Count(), 2);
  EXPECT_EQ(missing->DiffCount, 0);
}

}  // namespace
}  // namespace qrv
