// The log window: its design, red error lines, the "Cancel" panel that acts as a button, the
// modal result with its "Close" panel, and the full-line hint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/core/tests/CoreTestSupport.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/forms/TQRVHelpHintWindow.h"
#include "addin/forms/TQRVHintWindow.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "vcl/RobotGTest.h"

namespace qrv {
namespace {

vcl::TPoint Centre(const vcl::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class ExecuteLogTest : public testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    log = QRVFormFactory()->CreateFrmExecuteLog();
    log->OnCancelRequest = [this] {
      ++cancelRequests;
      return true;
    };
  }
  void TearDown() override {
    log.reset();
    CoreTest::TearDown();
  }
  vcl::TPoint PanelCentre(int Index) const { return Centre(log->sbarCancel->PanelRect(Index)); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < log->lbLog->Count(); ++i) lines.push_back(log->lbLog->Items()->Get(i));
    return lines;
  }

  TFormPtr<TFrmExecuteLog> log;
  int cancelRequests = 0;
};

TEST_F(ExecuteLogTest, TheDesignIsASizeableToolWindowWithTheLogAndTheCancelPanel) {
  EXPECT_EQ(log->Caption(), "Log");
  EXPECT_EQ(log->Owner(), vcl::Application());
  EXPECT_EQ(log->BorderStyle(), vcl::bsSizeToolWin);
  TQRVListBox* lb = log->lbLog;
  EXPECT_EQ(lb->Align(), vcl::alClient);
  EXPECT_FALSE(lb->CheckBoxes());
  EXPECT_TRUE(lb->HScrollBar());
  EXPECT_EQ(lb->Style(), vcl::lbOwnerDrawFixed);
  EXPECT_EQ(lb->ItemHeight(), 16);
  EXPECT_EQ(lb->Hint(), "The last operation results - Red means an error has occoured");
  vcl::TStatusPanels* panels = log->sbarCancel->Panels();
  ASSERT_EQ(panels->Count(), 2);
  EXPECT_EQ(panels->Items(0)->Text(), "Cancel");
  EXPECT_EQ(panels->Items(0)->Alignment(), vcl::taCenter);
  EXPECT_EQ(panels->Items(0)->Bevel(), vcl::pbRaised);
  EXPECT_EQ(panels->Items(0)->Width(), 100);
  EXPECT_EQ(panels->Items(1)->Width(), 50);
  EXPECT_EQ(panels->Items(1)->Text(), "");
}

// Error lines in red, the others black, from 2 pixels in, on the window colour.
TEST_F(ExecuteLogTest, ErrorLinesAreRedAndTheOthersBlack) {
  log->AddLine("C:\\Work\\A.pas - OK", false);
  log->AddLine("C:\\Work\\B.pas - Access denied", true);
  log->AddLine("C:\\Work\\C.pas - OK", false);
  EXPECT_FALSE(log->IsErrorLine(0));
  EXPECT_TRUE(log->IsErrorLine(1));
  log->Show();
  log->lbLog->SetItemIndex(2);  // a selected line is drawn like the others
  vcl::TBitmap image(log->lbLog->Width(), log->lbLog->Height());
  log->lbLog->Canvas()->ClearOperations();
  log->lbLog->PaintTo(image.Canvas(), 0, 0);
  std::vector<vcl::TColor> colours;
  for (const vcl::TDrawOp& op : log->lbLog->Canvas()->Operations()) {
    if (op.Kind == vcl::TDrawOp::FillRect) {
      EXPECT_EQ(op.BrushColor, vcl::ColorToRGB(vcl::clWindow));
    }
    if (op.Kind != vcl::TDrawOp::TextOut) continue;
    colours.push_back(op.FontColor);
    EXPECT_EQ(op.Rect.Left, log->lbLog->ItemRect(0).Left + 2);
  }
  EXPECT_EQ(colours, (std::vector<vcl::TColor>{vcl::clBlack, vcl::clRed, vcl::clBlack}));
  // On the screen: red pixels on the error line only.
  auto reds = [&](int row) {
    int count = 0;
    const vcl::TRect r = log->lbLog->ItemRect(row);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Left + 150; ++x)
        if (const vcl::TColor c = image.Pixel(x, y);
            vcl::GetRValue(c) > 160 && vcl::GetGValue(c) < 110 && vcl::GetBValue(c) < 110)
          ++count;
    return count;
  };
  EXPECT_GT(reds(1), 20);
  EXPECT_EQ(reds(0), 0);
  EXPECT_EQ(reds(2), 0);
}

// Pressing the panel lowers it; releasing raises it and asks to cancel only when the mouse is still
// over the panel. A press elsewhere on the bar is nothing.
TEST_F(ExecuteLogTest, TheCancelPanelActsAsAButton) {
  log->Show();
  vcl::TStatusBar& bar = *log->sbarCancel;
  vcl::TStatusPanel* cancel = bar.Panels()->Items(0);
  vcl::PressMouse(bar, PanelCentre(0));
  EXPECT_EQ(cancel->Bevel(), vcl::pbLowered);
  vcl::ReleaseMouse(bar, PanelCentre(0));
  EXPECT_EQ(cancel->Bevel(), vcl::pbRaised);
  EXPECT_EQ(cancelRequests, 1);

  vcl::PressMouse(bar, PanelCentre(0));
  vcl::ReleaseMouse(bar, PanelCentre(1));  // dragged off the panel
  EXPECT_EQ(cancel->Bevel(), vcl::pbRaised);
  EXPECT_EQ(cancelRequests, 1);

  vcl::PressMouse(bar, PanelCentre(1));
  EXPECT_EQ(cancel->Bevel(), vcl::pbRaised);
  vcl::ReleaseMouse(bar, PanelCentre(0));  // not pressed on the panel
  vcl::PressMouse(bar, PanelCentre(0), vcl::mbRight);
  vcl::ReleaseMouse(bar, PanelCentre(0), vcl::mbRight);
  EXPECT_EQ(cancelRequests, 1);
  EXPECT_TRUE(log->Visible());
}

// After errors only the red lines stay, last to first; "Close" closes the modal window, but only
// when released over it.
TEST_F(ExecuteLogTest, TheResultAfterErrorsListsOnlyRedLinesAndCloseEndsIt) {
  const char* lines[] = {"a - OK", "b - Denied", "c - OK", "d - OK", "e - Locked", "f - OK"};
  for (int i = 0; i < 6; ++i) log->AddLine(lines[i], i == 1 || i == 4);
  log->Show();
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmExecuteLog", [this](vcl::TCustomForm& Form) {
    EXPECT_EQ(&Form, log.get());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"b - Denied", "e - Locked"}));
    EXPECT_EQ(log->sbarCancel->Panels()->Items(0)->Text(), "Close");
    vcl::PressMouse(*log->sbarCancel, PanelCentre(0));
    vcl::ReleaseMouse(*log->sbarCancel, PanelCentre(1));
    EXPECT_EQ(Form.ModalResult(), vcl::mrNone);
    vcl::PressMouse(*log->sbarCancel, PanelCentre(0));
    vcl::ReleaseMouse(*log->sbarCancel, PanelCentre(0));
  });
  log->ShowResult(true);
  EXPECT_EQ(cancelRequests, 0);  // the panel closes now, it does not cancel
  EXPECT_FALSE(log->Visible());
}

TEST_F(ExecuteLogTest, TheResultAfterACancelKeepsEveryLine) {
  log->AddLine("a - OK", false);
  log->AddLine("b - Denied", true);
  log->AddLine("c - OK", false);
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmExecuteLog", [this](vcl::TCustomForm&) {
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a - OK", "b - Denied", "c - OK"}));
    vcl::ClickAt(*log->sbarCancel, PanelCentre(0));
  });
  log->ShowResult(false);
}

// A line wider than the list shows in full over itself, 2 pixels up; a short one gives the
// list's own hint.
TEST_F(ExecuteLogTest, ALineWiderThanTheListShowsInFullInItsHint) {
  const std::string wide = "C:\\Work\\" + std::string(80, 'W') + ".pas - OK";
  log->AddLine("C:\\Work\\A.pas - OK", false);
  log->AddLine(wide, true);
  log->Show();
  TQRVListBox* lb = log->lbLog;
  auto hintAt = [&](int row, std::string& text, vcl::THintInfo& info) {
    info = {};
    info.HintControl = lb;
    info.CursorPos = {20, Centre(lb->ItemRect(row)).Y};
    text = lb->Hint();
    bool canShow = false;
    EXPECT_TRUE(log->ShowHelpHint(text, canShow, info));
    return canShow;
  };
  std::string text;
  vcl::THintInfo info;
  EXPECT_TRUE(hintAt(1, text, info));
  EXPECT_EQ(text, wide);
  const vcl::TRect row = lb->ItemRect(1);
  EXPECT_EQ(info.CursorRect, (vcl::TRect{row.Left, row.Top, lb->ClientWidth(), row.Bottom}));
  EXPECT_EQ(info.HintPos, lb->ClientToScreen({row.Left, row.Top - 2}));
  EXPECT_EQ(info.HintWindowClass, &TQRVHintWindow::StaticClass());

  hintAt(0, text, info);
  EXPECT_EQ(text, "The last operation results - Red means an error has occoured");
  EXPECT_EQ(info.HintWindowClass, &TQRVHelpHintWindow::StaticClass());
}

}  // namespace
}  // namespace qrv
