// The status bar: panel layout, owner-drawn panels, single-text mode, mouse events, size grip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "vcl/StatusBar.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// Checks a status bar on a 400 by 200 form by asking for its panel rectangles, by counting pixels
// in its rendered picture and by sending mouse events to its widget. SetUp puts an empty bar on a
// dialog-style form, and the tests add panels through AddPanel. The drawing tests set the draw
// event before they call Render, then search the picture inside the rectangles that PanelRect
// reports. Layout, hit testing and painting are thus checked against one another. The form owns
// the bar, so bar is a plain pointer that must not be used after the form is gone.
class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form->SetBorderStyle(bsDialog);  // no size grip unless a test asks for one
    bar = new TStatusBar(form.get());
    bar->SetParent(form.get());
  }
  // The bar's collection owns the new panel; the returned pointer is valid until the panel is
  // deleted. Panels get their index in the order of these calls.
  TStatusPanel* AddPanel(const std::string& Text, int Width) {
    TStatusPanel* panel = bar->Panels()->Add();
    panel->SetText(Text);
    panel->SetWidth(Width);
    return panel;
  }
  // Pixels of the colour inside a rectangle of the rendered bar.
  static int CountPixels(const TBitmap& Image, const TRect& R, TColor Color) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Image.Pixel(x, y) == Color) ++n;
    return n;
  }
  // Dark pixels (text in the default black), however smoothed.
  static int CountDark(const TBitmap& Image, const TRect& R) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) {
        TColor c = Image.Pixel(x, y);
        // The three channels are summed, so a smoothed edge of (60, 60, 60), sum 180, still counts
        // as text. Pure red with 255 and a grey face of (192, 192, 192) with 576 do not.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++n;
      }
    return n;
  }

  std::unique_ptr<TForm> form = MakeForm(400, 200);
  TStatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, SitsAtTheBottomWithPanelsLeftToRightTheLastToTheEdge) {
  EXPECT_EQ(bar->Align(), alBottom);
  EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight());
  EXPECT_EQ(bar->Width(), form->ClientWidth());
  AddPanel("Cancel", 100);
  AddPanel("", 50);
  AddPanel("last", 60);
  TRect p0 = bar->PanelRect(0), p1 = bar->PanelRect(1), p2 = bar->PanelRect(2);
  // A panel 100 wide covers 0 to 100, and its rectangle is one pixel smaller on either side: 1 to
  // 99.
  EXPECT_EQ(p0.Left, 1);
  EXPECT_EQ(p0.Right, 99);
  EXPECT_GT(p1.Left, p0.Right);
  EXPECT_EQ(p2.Right, bar->ClientWidth() - 1);  // the last panel reaches the right edge
  struct TCase {
    int X;
    int Panel;
  };
  // Hit testing goes by the panel's whole width, not by PanelRect: 99 is already outside p0 but
  // still finds panel 0. The widths add up to 210, yet 380 finds panel 2 because the last panel is
  // stretched.
  for (TCase c : {TCase{5, 0}, {99, 0}, {103, 1}, {380, 2}})
    EXPECT_EQ(bar->PanelAtPos({c.X, bar->Height() / 2}), c.Panel) << c.X;
  EXPECT_TRUE(bar->PanelRect(3).IsEmpty());
}

TEST_F(StatusBarTest, PanelIdentifiersSurviveDeletingOtherPanels) {
  TStatusPanel* a = AddPanel("a", 10);
  AddPanel("b", 10);
  TStatusPanel* c = AddPanel("c", 10);
  // Identifiers count up from 0 as panels are added, so the third panel has 2.
  EXPECT_EQ(c->ID(), 2);
  bar->Panels()->Delete(1);
  EXPECT_EQ(c->Index(), 1);
  EXPECT_EQ(bar->Panels()->FindItemID(2), c);
  EXPECT_EQ(bar->Panels()->FindItemID(1), nullptr);
  // The freed identifier 1 is not handed out again; counting goes on after the highest one used.
  EXPECT_EQ(bar->Panels()->Add()->ID(), 3);
  delete a;  // a panel deleted by hand leaves its collection
  // What remains is c and the panel added just above, so c moves to index 0.
  EXPECT_EQ(bar->Panels()->Count(), 2);
  EXPECT_EQ(bar->Panels()->Items(0), c);
}

TEST_F(StatusBarTest, AnOwnerDrawnPanelShowsTheTextInTheColourItsEventChose) {
  AddPanel("plain", 120);
  TStatusPanel* drawn = AddPanel("", 150);
  drawn->SetStyle(psOwnerDraw);
  TRect given;
  TStatusPanel* givenPanel = nullptr;
  // The handler writes to locals captured by reference, so the bar must be rendered while they are
  // in scope.
  bar->OnDrawPanel = [&](TStatusBar* Bar, TStatusPanel* Panel, const TRect& R) {
    given = R;
    givenPanel = Panel;
    Bar->Canvas()->Font()->SetColor(clRed);
    Bar->Canvas()->Font()->SetStyle({fsBold});
    // A clear brush keeps TextOut from filling a background behind the letters.
    Bar->Canvas()->Brush()->SetStyle(bsClear);
    Bar->Canvas()->TextOut(R.Left + 2, R.Top, "WWWW MMMM");
  };
  auto image = Render(bar);

  EXPECT_EQ(givenPanel, drawn);
  EXPECT_EQ(given, bar->PanelRect(1));
  // Wide bold letters leave enough pixels in exactly clRed even when their edges are smoothed.
  EXPECT_GT(CountPixels(*image, given, clRed), 20);
  EXPECT_EQ(CountPixels(*image, bar->PanelRect(0), clRed), 0);
  // The text panel shows its text in the bar's font colour.
  EXPECT_GT(CountDark(*image, bar->PanelRect(0)), 10);
}

TEST_F(StatusBarTest, SimplePanelShowsOneTextInsteadOfThePanels) {
  TStatusPanel* drawn = AddPanel("", 100);
  drawn->SetStyle(psOwnerDraw);
  int draws = 0;
  bar->OnDrawPanel = [&](TStatusBar*, TStatusPanel*, const TRect&) { ++draws; };
  bar->SetSimplePanel(true);
  bar->SetSimpleText("MMMM 3 files");
  auto image = Render(bar);
  EXPECT_EQ(draws, 0);
  // In single-text mode no position belongs to a panel, though the panel still exists.
  EXPECT_EQ(bar->PanelAtPos({10, 10}), -1);
  TRect left{2, 3, 60, bar->Height() - 2};
  EXPECT_GT(CountDark(*image, left), 10);
  bar->SetSimplePanel(false);
  Render(bar);
  // Leaving the mode brings the panel back with its style intact, and one rendering calls the
  // event once.
  EXPECT_EQ(draws, 1);
}

TEST_F(StatusBarTest, MouseEventsCarryPositionsThatFindThePanel) {
  form->Show();
  AddPanel("Cancel", 100);
  AddPanel("", 50);
  std::vector<int> downs, ups;
  bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    downs.push_back(bar->PanelAtPos({X, Y}));
  };
  bar->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    ups.push_back(bar->PanelAtPos({X, Y}));
  };
  QWidget* w = WidgetOf(bar);
  // Press and release fall on different panels: 20 lies in the first (0 to 100), 140 in the second
  // (100 to 150). Each event must carry its own position.
  SendMouse(w, QEvent::MouseButtonPress, QPoint(20, 8));
  SendMouse(w, QEvent::MouseButtonRelease, QPoint(140, 8));
  EXPECT_EQ(downs, std::vector<int>{0});
  EXPECT_EQ(ups, std::vector<int>{1});
}

TEST_F(StatusBarTest, TheSizeGripShowsOnlyOnSizeableWindows) {
  AddPanel("a", 100);
  AddPanel("b", 50);
  // Measured while the form is still a dialog, as the reference for the edge without a grip.
  int dialogEdge = bar->PanelRect(1).Right;
  form->SetBorderStyle(bsSizeable);
  EXPECT_LT(bar->PanelRect(1).Right, dialogEdge);  // the grip takes the corner
  bar->SetSizeGrip(false);
  // The form is still sizeable here, so it is the bar's own setting that gives the corner back.
  EXPECT_EQ(bar->PanelRect(1).Right, dialogEdge);
}

}  // namespace
