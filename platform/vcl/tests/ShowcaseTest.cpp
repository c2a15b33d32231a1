// The showcase window: every control together, driven by the robot, rendered to a picture, and
// the vcl-showcase tool that writes that picture as a PNG.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ListsTestSupport.h"
#include "ShowcaseForm.h"
#include "vcl/RobotGTest.h"

using namespace vcl;
using namespace vcl::showcase;
using namespace vcl::testing;

namespace {

// Pixels of a colour in a rectangle of a picture.
int CountPixels(const TBitmap& Picture, const TRect& R, TColor Color) {
  int n = 0;
  // Right and Bottom lie outside the rectangle, so an area filled with the colour gives Width
  // times Height, and an empty rectangle gives 0.
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (Picture.Pixel(x, y) == Color) ++n;
  return n;
}

// A rectangle of a control in the coordinates of its form's rendered picture.
TRect InForm(TFrmShowcase& Form, TControl* Control, TRect R) {
  // PaintTo puts the form's top left at (0, 0), so the widget's screen origin has to be taken off
  // again. With the form at screen (100, 50) and the control at (110, 80), a row at Left 0, Top 16
  // has its corner on screen at (110, 96); the offset is (10, 30) and the row ends up at Left 10,
  // Top 46. The size is unchanged.
  QPoint origin = WidgetOf(&Form)->mapToGlobal(QPoint(0, 0));
  TPoint topLeft = Control->ClientToScreen(R.TopLeft());
  OffsetRect(R, topLeft.X - R.Left - origin.x(), topLeft.Y - R.Top - origin.y());
  return R;
}

TEST(Showcase, TheRobotFillsTheWindowAndClosesItWithOK) {
  TTestRobot robot;
  // The steps are handed over before ShowModal, because that call does not return until the window
  // closes. The robot runs them on the open window.
  robot.ExpectForm("TFrmShowcase", [](TCustomForm& F) {
    FindIn<TPageControl>(F, "pgcMain")->SetActivePage(FindIn<TTabSheet>(F, "tabEdits"));
    FindIn<TEdit>(F, "edName")->SetText("Unit2.pas");
    FindIn<TComboBox>(F, "cboxPick")->SetItemIndex(2);
    FindIn<TCheckBox>(F, "chkbKeep")->SetState(cbChecked);
    FindIn<TListBox>(F, "lbFiles")->SetSelected(3, true);
    FindIn<TListView>(F, "lvHistory")->Items()->Item(2)->SetSelected(true);
    auto* tree = FindIn<TTreeView>(F, "tvProjects");
    TTreeNode* archive = tree->Items()->GetFirstNode()->Item(3);
    archive->Expand(false);  // its children arrive as it opens
    tree->SetSelected(archive->Item(1));
    // A menu choice through the command message, as the menu bar sends it.
    SendMessage(F.Handle(), WM_COMMAND,
                MakeWParam(FindIn<TMenuItem>(F, "mnuViewNames")->Command(), 0));
    // This comes last, since it ends the modal loop and makes ShowModal return mrOk.
    Click(F, "btnOK");
  });
  TFrmShowcase form;
  EXPECT_EQ(form.ShowModal(), mrOk);

  // The form is a local object that outlives its modal run, so what the robot entered can still be
  // read from the controls.
  EXPECT_EQ(form.edName->Text(), "Unit2.pas");
  EXPECT_EQ(form.cboxPick->Text(), "Check In");
  EXPECT_TRUE(form.chkbKeep->Checked());
  EXPECT_EQ(form.lbFiles->SelCount(), 1);
  EXPECT_TRUE(form.lbFiles->Selected(3));
  // The robot selects only item 2, so the other selected item comes from the window's own setup.
  // Selecting an item by code adds to the selection here.
  EXPECT_EQ(form.lvHistory->SelCount(), 2);
  EXPECT_EQ(form.tvProjects->Selected()->Text(), "1999");
  // The two view items exclude each other: choosing one takes the check mark from the other.
  EXPECT_TRUE(form.mnuViewNames->Checked());
  EXPECT_FALSE(form.mnuViewDetails->Checked());
  EXPECT_EQ(form.pgcMain->ActivePage(), form.tabEdits);
}

TEST(Showcase, AnUnexpectedShowcaseFailsNamingIt) {
  TRobot robot;
  std::vector<std::string> failures;
  // The failure text is collected here, so that the test can look for the form's class name in it.
  robot.OnFailure = [&](const std::string& M) { failures.push_back(M); };
  TFrmShowcase form;
  // No ExpectForm was given, so showing the form modally throws instead of waiting for someone to
  // close it.
  EXPECT_THROW(form.ShowModal(), ERobotFailure);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("TFrmShowcase"), std::string::npos) << failures[0];
}

TEST(Showcase, TheRenderedWindowShowsTheOwnerDrawnRowAndPanel) {
  TFrmShowcase form;
  form.Show();
  // Pending events are handled before painting, so that the controls have settled when the picture
  // is taken.
  Application()->ProcessMessages();
  TBitmap picture(form.Width(), form.Height());
  form.PaintTo(picture.Canvas(), 0, 0);

  TRect row = InForm(form, form.lbFiles, form.lbFiles->ItemRect(TFrmShowcase::MarkedRow));
  // A strip 8 pixels wide, from Right - 12 to Right - 4, and 2 pixels clear of the row's top and
  // bottom. With no text in it, each of its pixels must have the mark colour.
  TRect tail{row.Right - 12, row.Top + 2, row.Right - 4, row.Bottom - 2};  // beyond the text
  EXPECT_EQ(CountPixels(picture, tail, TFrmShowcase::MarkColor), tail.Width() * tail.Height());
  TRect other = InForm(form, form.lbFiles, form.lbFiles->ItemRect(0));
  EXPECT_EQ(CountPixels(picture, other, TFrmShowcase::MarkColor), 0);

  TRect panel = InForm(form, form.sbarStatus, form.sbarStatus->PanelRect(TFrmShowcase::DrawnPanel));
  // Here the colour belongs to text, not to a fill, so only a lower bound on the count makes
  // sense.
  EXPECT_GT(CountPixels(picture, panel, TFrmShowcase::MarkColor), 20);
  TRect plainPanel = InForm(form, form.sbarStatus, form.sbarStatus->PanelRect(0));
  EXPECT_EQ(CountPixels(picture, plainPanel, TFrmShowcase::MarkColor), 0);
  form.Hide();
}

TEST(Showcase, TheToolWritesThePictureAsPNG) {
  const char* bin = std::getenv("QRV_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "QRV_BIN_DIR names the folder of the built programs";
  QTemporaryDir dir;
  QString png = dir.filePath("showcase.png");
  QProcess tool;
  tool.start(QDir(bin).filePath("vcl-showcase"), {"--png", png});
  // The limit is 60 seconds. An assertion is used because the exit code means nothing unless the
  // program ran to its end.
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  TBitmap picture;
  // The picture must be read while dir is in scope, because QTemporaryDir removes the folder when
  // it is destroyed.
  picture.LoadFromFile(png.toStdString());
  EXPECT_EQ(picture.Width(), 640);
  EXPECT_EQ(picture.Height(), 480);
  EXPECT_GT(CountPixels(picture, Rect(0, 0, 640, 480), TFrmShowcase::MarkColor), 100);

  QProcess wrong;
  // An option the tool does not accept must end it with exit code 2, distinct from the 0 of a good
  // run.
  wrong.start(QDir(bin).filePath("vcl-showcase"), {"--colour"});
  ASSERT_TRUE(wrong.waitForFinished(60000));
  EXPECT_EQ(wrong.exitCode(), 2);
}

}  // namespace
