// The header control of the header list box: sections, clicks, and resizing within limits.

#include <QHeaderView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "vcl/HeaderControl.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

// Drives a three-section header through its own interface and through mouse events sent to the
// QHeaderView viewport, then checks both sides against each other. SetUp makes the sections; View
// finds the Qt widget behind the control, and At turns an x position into a point at half the
// header's height. Section positions add up from the left, so expected edges follow from the
// widths 18, 200 and 120.
class HeaderControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    header = new THeaderControl(form.get());
    header->SetParent(form.get());
    struct TSpec {
      const char* Text;
      int Width;
    };
    for (TSpec s : {TSpec{"", 18}, {"Name", 200}, {"Status", 120}}) {
      THeaderSection* section = header->Sections()->Add();
      section->SetText(s.Text);
      section->SetWidth(s.Width);
    }
    // Equal minimum and maximum pin this section at 18 pixels, so a later SetWidth(40) must still
    // read back as 18.
    THeaderSection* check = header->Sections()->Items(0);
    check->SetMinWidth(18);
    check->SetMaxWidth(18);
    check->SetAllowClick(false);
  }
  QHeaderView* View() const { return dynamic_cast<QHeaderView*>(WidgetOf(header)); }
  QPoint At(int X) const { return QPoint(X, View()->height() / 2); }

  std::unique_ptr<TForm> form = MakeForm();
  THeaderControl* header = nullptr;
};

TEST_F(HeaderControlTest, SectionsShowWithTheirWidthsAndEdges) {
  EXPECT_EQ(header->Align(), alTop);
  ASSERT_EQ(View()->count(), 3);
  EXPECT_EQ(View()->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "Name");
  EXPECT_EQ(View()->sectionSize(1), 200);
  // The left edge is the sum of the widths before it, 18 + 200 = 218, and the right edge adds its
  // own 120 to give 338.
  EXPECT_EQ(header->Sections()->Items(2)->Left(), 218);
  EXPECT_EQ(header->Sections()->Items(2)->Right(), 338);
  header->Sections()->Items(0)->SetWidth(40);  // beyond its maximum
  EXPECT_EQ(header->Sections()->Items(0)->Width(), 18);
  header->Sections()->Items(1)->SetWidth(150);
  EXPECT_EQ(View()->sectionSize(1), 150);
}

TEST_F(HeaderControlTest, ClicksReachSectionsThatAllowThem) {
  std::vector<int> clicked;
  header->OnSectionClick = [&](THeaderControl*, THeaderSection* S) {
    clicked.push_back(S->Index());
  };
  // Section 1 covers x from 18 up to 218, so 100 falls inside it, while 5 falls in section 0.
  Click(View()->viewport(), At(100));
  Click(View()->viewport(), At(5));  // the check-box column does not take clicks
  EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(HeaderControlTest, DraggingAnEdgeTracksAndResizesWithinTheLimits) {
  form->Show();
  THeaderSection* name = header->Sections()->Items(1);
  name->SetMaxWidth(260);
  std::vector<std::string> track;
  header->OnSectionTrack = [&](THeaderControl*, THeaderSection* S, int Width,
                               TSectionTrackState State) {
    EXPECT_EQ(S, name);
    track.push_back(std::to_string(State) + ":" + std::to_string(Width));
  };
  int resized = 0;
  header->OnSectionResize = [&](THeaderControl*, THeaderSection*) { ++resized; };

  QWidget* vp = View()->viewport();
  // The last pixel of the section, 218 - 1 = 217, is near enough to the edge to take hold of it.
  int edge = name->Right() - 1;
  SendMouse(vp, QEvent::MouseButtonPress, At(edge));
  SendMouse(vp, QEvent::MouseMove, At(edge + 30));
  SendMouse(vp, QEvent::MouseMove, At(edge + 200));  // far past the maximum
  SendMouse(vp, QEvent::MouseButtonRelease, At(edge + 200));

  EXPECT_EQ(name->Width(), 260);
  EXPECT_EQ(View()->sectionSize(1), 260);
  ASSERT_GE(track.size(), 3u);
  EXPECT_EQ(track.front(), "0:200");
  EXPECT_EQ(track[1], "1:230");
  EXPECT_EQ(track.back(), "2:260");
  // The first and last track entries mark the start and end of the drag; each one between comes
  // with one resize event.
  EXPECT_EQ(resized, static_cast<int>(track.size()) - 2);
  // The next section moves along with the edge: 18 + 260 = 278.
  EXPECT_EQ(header->Sections()->Items(2)->Left(), 278);
}

}  // namespace
