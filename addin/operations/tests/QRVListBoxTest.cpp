// The add-in's list box: row records, the three check states and how the user cycles them,
// disabled rows, the horizontal range that never shrinks, scroll and wheel reports, and the states
// kept when the window is made afresh. Driven with the robot's mouse and keys on real widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "addin/operations/TQRVListBox.h"
#include "vcl/Forms.h"
#include "vcl/Robot.h"

namespace qrv {
namespace {

using vcl::cbChecked;
using vcl::cbGrayed;
using vcl::cbUnchecked;

vcl::TObject* Obj(std::intptr_t Value) { return reinterpret_cast<vcl::TObject*>(Value); }

vcl::TPoint Centre(const vcl::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class QRVListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form->SetBounds(10, 10, 300, 200);
    list = new TQRVListBox(form.get());
    list->SetParent(form.get());
    list->SetBounds(0, 0, 200, 120);
    list->SetStyle(vcl::lbOwnerDrawFixed);
    list->SetItemHeight(16);
    list->SetCheckBoxes(true);
    form->HandleNeeded();
    list->OnClickCheck = [this](vcl::TObject* Sender) {
      EXPECT_EQ(Sender, list);
      ++clickChecks;
    };
  }
  void Fill(int Count) {
    for (int i = 0; i < Count; ++i) list->Items()->Add("Row " + std::to_string(i));
  }
  // A press on the row's check box, or on its text.
  void ClickBox(int Index) {
    vcl::TRect r = list->ItemRect(Index);
    vcl::ClickAt(*list, {r.Left + TQRVListBox::CheckColumnWidth() / 2, Centre(r).Y});
  }
  void ClickText(int Index) {
    vcl::TRect r = list->ItemRect(Index);
    vcl::ClickAt(*list, {r.Left + TQRVListBox::CheckColumnWidth() + 20, Centre(r).Y});
  }
  std::vector<vcl::TCheckBoxState> States() const {
    std::vector<vcl::TCheckBoxState> states;
    for (int i = 0; i < list->Count(); ++i) states.push_back(list->State(i));
    return states;
  }

  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>();
  TQRVListBox* list = nullptr;
  int clickChecks = 0;
};

// The owner's objects are what the strings report; records follow their rows through inserts,
// deletes, text changes and sorting, and go with them (the sanitizer sees a leak or a stale one).
TEST_F(QRVListBoxTest, RowObjectsAndStatesFollowTheirRows) {
  list->Items()->AddObject("b", Obj(20));
  list->Items()->AddObject("d", Obj(40));
  list->Items()->Add("c");
  list->SetState(1, cbGrayed);
  list->Items()->InsertObject(0, "a", Obj(10));
  EXPECT_EQ(list->Items()->GetObject(0), Obj(10));
  EXPECT_EQ(list->Items()->GetObject(1), Obj(20));
  EXPECT_EQ(list->Items()->GetObject(3), nullptr);  // no object set, no record made
  EXPECT_EQ(list->State(2), cbGrayed);

  list->Items()->Put(2, "dd");  // new text, same row
  list->SetChecked(3, true);
  list->Items()->PutObject(3, Obj(30));
  EXPECT_EQ(list->State(3), cbChecked);
  list->SetSorted(true);  // a, b, c, dd
  EXPECT_EQ(list->Items()->GetObject(2), Obj(30));
  EXPECT_EQ(list->State(2), cbChecked);
  EXPECT_EQ(list->State(3), cbGrayed);
  list->Items()->Delete(0);
  EXPECT_EQ(list->Items()->GetObject(0), Obj(20));
  EXPECT_EQ(States(), (std::vector<vcl::TCheckBoxState>{cbUnchecked, cbChecked, cbGrayed}));
  EXPECT_THROW(list->State(3), rtl::Exception);
  EXPECT_THROW(list->SetItemEnabled(-1, false), rtl::Exception);
  EXPECT_THROW(list->Items()->Delete(3), rtl::Exception);
  list->Clear();
  list->Items()->Add("fresh");
  EXPECT_EQ(list->State(0), cbUnchecked);
  EXPECT_EQ(list->Items()->GetObject(0), nullptr);
}

TEST_F(QRVListBoxTest, ChkCountCountsTickedRowsOnly) {
  Fill(5);
  EXPECT_EQ(list->ChkCount(), 0);
  list->SetChecked(0, true);
  list->SetState(1, cbGrayed);
  list->SetState(3, cbChecked);
  list->SetItemEnabled(3, false);  // a disabled ticked row is still ticked
  EXPECT_EQ(list->ChkCount(), 2);
  EXPECT_TRUE(list->Checked(0));
  EXPECT_FALSE(list->Checked(1));
}

// Clear becomes grey with AllowGrayed and ticked without; ticked becomes clear; grey ticked.
TEST_F(QRVListBoxTest, AClickOnTheBoxCyclesItsState) {
  struct TCase {
    bool AllowGrayed;
    vcl::TCheckBoxState From;
    vcl::TCheckBoxState To;
  };
  const TCase cases[] = {{false, cbUnchecked, cbChecked}, {false, cbChecked, cbUnchecked},
                         {false, cbGrayed, cbChecked},    {true, cbUnchecked, cbGrayed},
                         {true, cbGrayed, cbChecked},     {true, cbChecked, cbUnchecked}};
  Fill(3);
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.AllowGrayed) + " " + std::to_string(c.From));
    list->SetAllowGrayed(c.AllowGrayed);
    list->SetState(1, c.From);
    const int before = clickChecks;
    ClickBox(1);
    EXPECT_EQ(list->State(1), c.To);
    EXPECT_EQ(clickChecks, before + 1);
    EXPECT_EQ(list->ItemIndex(), 1);  // the press selects the row as well
  }
  // Off the box nothing is ticked; without AllowGrayed clicking never reaches grey.
  list->SetAllowGrayed(false);
  list->SetState(1, cbUnchecked);
  ClickText(1);
  EXPECT_EQ(list->State(1), cbUnchecked);
  for (int i = 0; i < 4; ++i) {
    ClickBox(1);
    EXPECT_NE(list->State(1), cbGrayed);
  }
  EXPECT_EQ(clickChecks, 6 + 4);
}

// Space toggles every selected row.
TEST_F(QRVListBoxTest, TheSpaceBarTogglesEverySelectedRow) {
  Fill(4);
  list->SetItemIndex(2);
  vcl::PressKey(*list, vcl::VK_SPACE);
  EXPECT_EQ(States(),
            (std::vector<vcl::TCheckBoxState>{cbUnchecked, cbUnchecked, cbChecked, cbUnchecked}));
  list->SetMultiSelect(true);
  vcl::ClickAt(*list, Centre(list->ItemRect(0)));
  vcl::ClickAt(*list, Centre(list->ItemRect(2)), {vcl::ssCtrl});
  vcl::ClickAt(*list, Centre(list->ItemRect(3)), {vcl::ssCtrl});
  ASSERT_EQ(list->SelCount(), 3);
  clickChecks = 0;
  vcl::PressKey(*list, vcl::VK_SPACE);  // the rows selected when the key comes
  EXPECT_EQ(States(),
            (std::vector<vcl::TCheckBoxState>{cbChecked, cbUnchecked, cbUnchecked, cbChecked}));
  EXPECT_EQ(clickChecks, 3);
}

// A disabled row ignores ticking by mouse, keyboard and program, but its owner still hears the
// click; it draws its text grey.
TEST_F(QRVListBoxTest, ADisabledRowIgnoresEveryTickButStillReportsTheClick) {
  Fill(3);
  list->SetChecked(1, true);
  list->SetItemEnabled(1, false);
  EXPECT_FALSE(list->ItemEnabled(1));
  EXPECT_TRUE(list->ItemEnabled(0));
  ClickBox(1);
  list->SetItemIndex(1);
  vcl::PressKey(*list, vcl::VK_SPACE);
  list->SetChecked(1, false);
  list->SetState(1, cbGrayed);
  EXPECT_EQ(list->State(1), cbChecked);
  EXPECT_EQ(clickChecks, 2);

  vcl::TBitmap image(list->Width(), list->Height());
  list->Canvas()->ClearOperations();
  list->PaintTo(image.Canvas(), 0, 0);
  std::vector<std::pair<std::string, vcl::TColor>> texts;
  for (const vcl::TDrawOp& op : list->Canvas()->Operations())
    if (op.Kind == vcl::TDrawOp::TextOut) texts.emplace_back(op.Text, op.FontColor);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].second, vcl::ColorToRGB(vcl::clWindowText));
  EXPECT_EQ(texts[1].second, vcl::ColorToRGB(vcl::clGrayText));
}

// The box, centred in the column after a change: ticked black, grey in the third-state look,
// clear white, inside a thin shadow frame; the text begins after the column.
TEST_F(QRVListBoxTest, EachRowShowsItsBoxInTheCheckColumn) {
  Fill(3);
  list->SetChecked(0, true);
  list->SetState(1, cbGrayed);
  vcl::TBitmap image(list->Width(), list->Height());
  list->Canvas()->ClearOperations();
  list->PaintTo(image.Canvas(), 0, 0);

  const int w = TQRVListBox::CheckWidth(), h = TQRVListBox::CheckHeight();
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 13);
  std::vector<vcl::UINT> states;
  for (const vcl::TDrawOp& op : list->Canvas()->Operations()) {
    if (op.Kind == vcl::TDrawOp::FrameControl) states.push_back(op.FrameState);
    if (op.Kind == vcl::TDrawOp::TextOut) {
      EXPECT_GE(op.Rect.Left, list->ItemRect(0).Left + TQRVListBox::CheckColumnWidth());
    }
  }
  EXPECT_EQ(states, (std::vector<vcl::UINT>{vcl::DFCS_CHECKED,
                                            vcl::DFCS_BUTTON3STATE | vcl::DFCS_CHECKED, 0}));
  const vcl::TColor centres[] = {vcl::clWindowText, vcl::clBtnShadow, vcl::clWindow};
  for (int row = 0; row < 3; ++row) {
    const vcl::TRect r = list->ItemRect(row);
    const int left = r.Left + (TQRVListBox::CheckColumnWidth() - w) / 2;
    const int top = r.Top + (r.Height() - h) / 2;
    EXPECT_EQ(image.Pixel(left + w / 2, top + h / 2), vcl::ColorToRGB(centres[row])) << row;
    EXPECT_EQ(image.Pixel(left + 1, top + 1), vcl::ColorToRGB(vcl::clBtnShadow)) << row;
    EXPECT_EQ(image.Pixel(left, top), vcl::ColorToRGB(vcl::clWindow)) << row;  // no sunken edge
  }
}

// Changing CheckBoxes makes a new window: every row keeps its state, the enabled marks start
// afresh, the objects stay.
TEST_F(QRVListBoxTest, ANewWindowKeepsTheStatesButNotTheDisabledMarks) {
  Fill(4);
  list->SetChecked(0, true);
  list->SetState(2, cbGrayed);
  list->Items()->PutObject(3, Obj(7));
  list->SetItemEnabled(1, false);
  const vcl::HWND before = list->Handle();
  list->SetCheckBoxes(false);
  EXPECT_NE(list->Handle(), before);
  EXPECT_EQ(States(),
            (std::vector<vcl::TCheckBoxState>{cbChecked, cbUnchecked, cbGrayed, cbUnchecked}));
  EXPECT_TRUE(list->ItemEnabled(1));
  EXPECT_EQ(list->Items()->GetObject(3), Obj(7));
  // Without check boxes a press on the left edge only selects.
  ClickBox(0);
  EXPECT_EQ(list->State(0), cbChecked);
  EXPECT_EQ(clickChecks, 0);
  list->SetCheckBoxes(true);
  EXPECT_EQ(list->ChkCount(), 1);
}

// The range follows the widest row added while HScrollBar is on and never shrinks.
TEST_F(QRVListBoxTest, TheHorizontalRangeGrowsToTheWidestRowAndNeverShrinks) {
  const std::string wide(120, 'W');
  list->Items()->Add("short");
  EXPECT_EQ(list->ScrollWidth(), 0);  // off: no range
  list->SetHScrollBar(true);
  list->Items()->Add("short");
  list->Canvas()->Font()->Assign(list->Font());
  const int shortWidth = list->Canvas()->TextWidth("short");
  EXPECT_EQ(list->ScrollWidth(), shortWidth);
  list->Items()->Insert(0, wide);
  const int wideWidth = list->Canvas()->TextWidth(wide);
  EXPECT_EQ(list->ScrollWidth(), wideWidth);
  list->Items()->Add("medium medium");
  list->Items()->Delete(0);
  EXPECT_EQ(list->ScrollWidth(), wideWidth);
  list->Clear();
  EXPECT_EQ(list->ScrollWidth(), wideWidth);
  list->Items()->Add("x");
  list->Perform(vcl::WM_HSCROLL, vcl::MakeWParam(vcl::SB_RIGHT, 0));
  EXPECT_GT(list->HorzPosition(), 0);  // the user can still scroll that far
  list->SetHScrollBar(false);
  EXPECT_EQ(list->ScrollWidth(), 0);
}

// Scrolling and wheel turns are reported after the list moved; handed on quietly, the other list
// follows without reporting back, so two lists scroll together without an echo.
TEST_F(QRVListBoxTest, TwoListsScrollTogetherWithoutEcho) {
  auto* other = new TQRVListBox(form.get());
  other->SetParent(form.get());
  other->SetBounds(0, 130, 200, 60);
  for (TQRVListBox* l : {list, other}) {
    for (int i = 0; i < 40; ++i) l->Items()->Add("Row " + std::to_string(i));
    l->SetHScrollBar(true);
    l->Items()->Add(std::string(150, 'W'));
  }
  std::vector<std::string> reports;
  auto follow = [&](TQRVListBox* from, TQRVListBox* to, const std::string& name) {
    from->OnScroll = [&reports, from, to, name](vcl::TObject* Sender,
                                                const vcl::TMessage& Message) {
      EXPECT_EQ(Sender, from);
      reports.push_back(name + " scroll " + std::to_string(from->TopIndex()));
      to->ScrollQuietly(Message);
    };
    from->OnWheel = [&reports, from, to, name](vcl::TObject*, const vcl::TMessage& Message) {
      reports.push_back(name + " wheel " + std::to_string(from->TopIndex()));
      to->PerformQuietly(Message);
    };
  };
  follow(list, other, "list");
  follow(other, list, "other");

  list->Perform(vcl::WM_VSCROLL, vcl::MakeWParam(vcl::SB_LINEDOWN, 0));
  EXPECT_EQ(other->TopIndex(), 1);
  vcl::TurnWheel(*list, {20, 20}, -120);
  EXPECT_EQ(list->TopIndex(), 4);
  EXPECT_EQ(other->TopIndex(), 4);
  other->Perform(vcl::WM_HSCROLL, vcl::MakeWParam(vcl::SB_THUMBPOSITION, 50));
  EXPECT_EQ(list->HorzPosition(), 50);
  EXPECT_EQ(reports, (std::vector<std::string>{"list scroll 1", "list wheel 4", "other scroll 4"}));
  // A message that is not a scroll message is no business of ScrollQuietly.
  list->ScrollQuietly({vcl::WM_MOUSEWHEEL, vcl::MakeWParam(0, -120), 0, 0});
  EXPECT_EQ(list->TopIndex(), 4);
}

}  // namespace
}  // namespace qrv
