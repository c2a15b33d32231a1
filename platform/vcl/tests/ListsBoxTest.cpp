// The list box: rows with data, selection, owner-drawn rows, and scrolling through messages.

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "vcl/ListBox.h"
#include "vcl/Robot.h"

using namespace vcl;
using namespace vcl::testing;

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = new TListBox(form.get());
    list->SetParent(form.get());
    list->SetBounds(0, 0, 200, 100);
  }
  void Fill(int Count) {
    for (int i = 0; i < Count; ++i) list->Items()->Add("Row " + std::to_string(i));
  }
  QAbstractScrollArea* Area() const { return dynamic_cast<QAbstractScrollArea*>(WidgetOf(list)); }

  std::unique_ptr<TForm> form = MakeForm();
  TListBox* list = nullptr;
};

TEST_F(ListBoxTest, RowsKeepTheirDataThroughEditsAndTheSelectionFollowsItsRow) {
  rtl::TObject a, b, c;
  list->Items()->AddObject("alpha", &a);
  list->Items()->AddObject("beta", &b);
  list->Items()->AddObject("gamma", &c);
  list->SetItemIndex(2);

  list->Items()->Put(1, "BETA");  // new text, same row
  EXPECT_EQ(list->Items()->Objects(1), &b);
  list->Items()->Insert(0, "first");  // rows after it move down, the selection with them
  EXPECT_EQ(list->ItemIndex(), 3);
  EXPECT_EQ(list->Items()->Objects(3), &c);
  list->Items()->Delete(0);
  EXPECT_EQ(list->ItemIndex(), 2);
  list->Items()->Delete(2);  // the selected row goes: nothing is selected
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->Items()->Text(), "alpha\r\nBETA\r\n");
  EXPECT_THROW(list->Items()->Objects(5), rtl::Exception);
  EXPECT_THROW(list->Selected(-1), rtl::Exception);
}

TEST_F(ListBoxTest, SortedListsAddInCaseInsensitiveOrder) {
  list->SetSorted(true);
  for (const char* s : {"delta", "Alpha", "charlie", "Bravo"}) list->Items()->Add(s);
  EXPECT_EQ(list->Items()->CommaText(), "Alpha,Bravo,charlie,delta");
}

TEST_F(ListBoxTest, AnOwnerDrawnRowPaintedRedIsRedOnTheScreen) {
  Fill(4);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(18);
  list->SetItemIndex(2);
  std::vector<TRect> rects(4);
  std::vector<TOwnerDrawState> states(4);
  list->OnDrawItem = [&](TWinControl* Control, int Index, const TRect& R, TOwnerDrawState State) {
    auto* box = static_cast<TListBox*>(Control);
    rects[static_cast<std::size_t>(Index)] = R;
    states[static_cast<std::size_t>(Index)] = State;
    if (Index == 1) box->Canvas()->Brush()->SetColor(clRed);
    box->Canvas()->FillRect(R);
  };
  auto image = Render(list);

  for (int i = 0; i < 4; ++i) EXPECT_EQ(rects[static_cast<std::size_t>(i)], list->ItemRect(i));
  EXPECT_EQ(list->ItemRect(1).Height(), 18);
  TPoint red = Center(list->ItemRect(1));
  EXPECT_EQ(image->Pixel(red.X, red.Y), clRed);
  TPoint plain = Center(list->ItemRect(0));
  EXPECT_EQ(image->Pixel(plain.X, plain.Y), ColorToRGB(clWindow));
  // The selected row's canvas came with the highlight colour.
  TPoint selected = Center(list->ItemRect(2));
  EXPECT_EQ(image->Pixel(selected.X, selected.Y), ColorToRGB(clHighlight));
  EXPECT_TRUE(states[2].Contains(odSelected));
  EXPECT_FALSE(states[1].Contains(odSelected));
  EXPECT_EQ(list->ItemAtPos(red, true), 1);
}

// WM_SETREDRAW off keeps the list from painting even when its form repaints; on again, the next
// repaint draws the rows added meanwhile.
TEST_F(ListBoxTest, RedrawOffStopsPaintingUntilItIsOnAgain) {
  list->SetStyle(lbOwnerDrawFixed);
  std::vector<int> drawn;
  list->OnDrawItem = [&](TWinControl*, int Index, const TRect&, TOwnerDrawState) {
    drawn.push_back(Index);
  };
  form->Show();
  Application()->ProcessMessages();
  list->Perform(WM_SETREDRAW, 0);
  Fill(3);
  drawn.clear();
  form->Repaint();
  Application()->ProcessMessages();
  EXPECT_TRUE(drawn.empty());
  list->Perform(WM_SETREDRAW, 1);
  form->Repaint();
  Application()->ProcessMessages();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 2), drawn.end());
}

TEST_F(ListBoxTest, VariableRowsTakeTheHeightsTheirMeasureEventGives) {
  list->SetStyle(lbOwnerDrawVariable);
  list->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 10 + 10 * Index; };
  Fill(3);  // rows are measured as they come
  EXPECT_EQ(list->ItemRect(0).Height(), 10);
  EXPECT_EQ(list->ItemRect(2).Height(), 30);
  EXPECT_EQ(list->ItemRect(2).Top, list->ItemRect(1).Bottom);
  EXPECT_EQ(list->ItemAtPos({5, list->ItemRect(2).Top + 25}, true), 2);
  EXPECT_EQ(list->ItemAtPos({5, list->ItemRect(2).Bottom + 5}, true), -1);
  EXPECT_EQ(list->ItemAtPos({5, list->ItemRect(2).Bottom + 5}, false), 3);
}

TEST_F(ListBoxTest, ClicksSelectRowsAndReportThem) {
  Fill(6);
  list->SetStyle(lbOwnerDrawFixed);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  QWidget* viewport = Area()->viewport();
  auto rowPoint = [&](int Row) {
    TPoint p = Center(list->ItemRect(Row));
    return viewport->mapFrom(Area(), QPoint(p.X, p.Y));
  };

  Click(viewport, rowPoint(1));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(list->Selected(1));
  EXPECT_EQ(clicks, 1);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(Area(), &down);  // the keyboard moves the selection too
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_FALSE(list->Selected(1));
  EXPECT_EQ(clicks, 2);
  clicks = 1;

  list->SetMultiSelect(true);
  Click(viewport, rowPoint(2));
  Click(viewport, rowPoint(4), Qt::ShiftModifier);  // range from the last click
  Click(viewport, rowPoint(0), Qt::ControlModifier);
  EXPECT_EQ(list->SelCount(), 4);
  for (int i : {0, 2, 3, 4}) EXPECT_TRUE(list->Selected(i)) << i;
  EXPECT_FALSE(list->Selected(1));
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(clicks, 4);
}

// A list that drags by itself keeps its multiple selection when the press is on a selected row
// (the drag carries every selected row); a press on an unselected row selects as usual.
TEST_F(ListBoxTest, APressOnASelectedRowOfADraggingListKeepsTheSelection) {
  Fill(4);
  list->SetMultiSelect(true);
  list->SetDragMode(dmAutomatic);
  QWidget* viewport = Area()->viewport();
  auto rowPoint = [&](int Row) {
    TPoint p = Center(list->ItemRect(Row));
    return viewport->mapFrom(Area(), QPoint(p.X, p.Y));
  };
  Click(viewport, rowPoint(1));
  Click(viewport, rowPoint(2), Qt::ControlModifier);
  ASSERT_EQ(list->SelCount(), 2);
  QPoint at = rowPoint(2);
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &press);
  EXPECT_TRUE(list->Dragging());
  EXPECT_EQ(list->SelCount(), 2);
  list->EndDrag(false);
  Click(viewport, rowPoint(3));
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_TRUE(list->Selected(3));
}

TEST_F(ListBoxTest, SelectingARowScrollsItIntoView) {
  Fill(50);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->SetItemIndex(30);
  int top = list->TopIndex();
  EXPECT_GT(top, 25);
  EXPECT_LE(top, 30);
  EXPECT_EQ(list->ItemAtPos(Center(list->ItemRect(30)), true), 30);
  list->SetTopIndex(1000);  // clamped: the last row at the bottom
  EXPECT_EQ(list->ItemAtPos(Center(list->ItemRect(49)), true), 49);
  EXPECT_LT(list->TopIndex(), 50);
}

// Scroll-bar actions and wheel turns arrive at the window procedure as messages, whose default
// handling scrolls; a procedure that swallows them stops the scrolling.
TEST_F(ListBoxTest, ScrollBarsAndTheWheelScrollThroughTheWindowProcedure) {
  Fill(50);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(16);
  std::vector<TMessage> seen;
  bool swallow = false;
  TWndMethod previous = list->WindowProc;
  list->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_VSCROLL || M.Msg == WM_HSCROLL || M.Msg == WM_MOUSEWHEEL) {
      seen.push_back(M);
      if (swallow) return;
    }
    previous(M);
  };

  Area()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Msg, static_cast<UINT>(WM_VSCROLL));
  EXPECT_EQ(LoWord(seen[0].WParam), SB_LINEDOWN);
  EXPECT_EQ(list->TopIndex(), 1);
  EXPECT_EQ(Area()->verticalScrollBar()->value(), 1);

  SendWheel(Area()->viewport(), QPoint(10, 10), -120);  // one notch down: three rows
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].Msg, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(static_cast<std::int16_t>(HiWord(seen[1].WParam)), -120);
  EXPECT_EQ(list->TopIndex(), 4);

  swallow = true;
  Area()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  SendWheel(Area()->viewport(), QPoint(10, 10), -120);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(list->TopIndex(), 4);
  EXPECT_EQ(Area()->verticalScrollBar()->value(), 4);
}

TEST_F(ListBoxTest, ScrollMessagesSentByCodeScrollLikeTheUsersOwn) {
  Fill(40);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(16);
  list->SetScrollWidth(600);
  struct TCase {
    UINT Msg;
    WORD Code;
    int Pos;
    int Top;
  };
  for (TCase c : {TCase{WM_VSCROLL, SB_LINEDOWN, 0, 1}, TCase{WM_VSCROLL, SB_THUMBPOSITION, 7, 7},
                  TCase{WM_VSCROLL, SB_LINEUP, 0, 6}, TCase{WM_VSCROLL, SB_TOP, 0, 0}}) {
    list->Perform(c.Msg, MakeWParam(c.Code, c.Pos));
    EXPECT_EQ(list->TopIndex(), c.Top) << c.Code;
  }
  list->Perform(WM_MOUSEWHEEL, MakeWParam(0, -240));  // two notches down: six rows
  EXPECT_EQ(list->TopIndex(), 6);
  list->Perform(WM_HSCROLL, MakeWParam(SB_THUMBPOSITION, 120));
  EXPECT_EQ(list->HorzPosition(), 120);
  EXPECT_EQ(list->ItemRect(0).Left, Area()->viewport()->pos().x() - 120);
  list->Perform(WM_HSCROLL, MakeWParam(SB_RIGHT, 0));
  EXPECT_EQ(list->HorzPosition(), 600 - Area()->viewport()->width());
}

// A list whose window is made afresh (as a property change of a subclass may ask): the rows, the
// selection and the scroll position are the control's and come back in the new window.
class TRecreatingListBox : public TListBox {
 public:
  using TListBox::TListBox;
  void Recreate() {
    DestroyWidget();
    HandleNeeded();
  }
};

TEST(ListBoxWindow, ANewWindowShowsTheSameRowsSelectionAndPosition) {
  auto form = MakeForm();
  auto* list = new TRecreatingListBox(form.get());
  list->SetParent(form.get());
  list->SetBounds(0, 0, 150, 100);
  list->SetStyle(lbOwnerDrawFixed);
  for (int i = 0; i < 30; ++i) list->Items()->Add(std::to_string(i));
  list->SetItemIndex(12);
  int top = list->TopIndex();
  QPointer<QWidget> before(WidgetOf(list));
  list->Recreate();
  ASSERT_NE(WidgetOf(list), nullptr);
  EXPECT_TRUE(before.isNull());  // the old window is gone
  EXPECT_EQ(list->Count(), 30);
  EXPECT_EQ(list->ItemIndex(), 12);
  EXPECT_EQ(list->TopIndex(), top);
  auto* area = dynamic_cast<QAbstractScrollArea*>(WidgetOf(list));
  EXPECT_EQ(area->verticalScrollBar()->value(), top);
  EXPECT_EQ(list->ItemAtPos(Center(list->ItemRect(12)), true), 12);
}

// A list that reports its scrolling, as the difference panes do, and takes a scroll message
// quietly from the list it follows.
class TScrollReportingListBox : public TListBox {
 public:
  using TListBox::TListBox;
  std::function<void(const TMessage&)> OnScroll;

 protected:
  void WndProc(TMessage& Message) override {
    TListBox::WndProc(Message);
    if ((Message.Msg == WM_VSCROLL || Message.Msg == WM_HSCROLL) && !Quiet() && OnScroll)
      OnScroll(Message);
  }
};

TEST(ListBoxQuietScroll, AQuietScrollMovesTheListWithoutItsScrollEvent) {
  auto form = MakeForm();
  auto* left = new TScrollReportingListBox(form.get());
  auto* right = new TScrollReportingListBox(form.get());
  for (auto* list : {left, right}) {
    list->SetParent(form.get());
    list->SetBounds(0, 0, 150, 100);
    list->SetStyle(lbOwnerDrawFixed);
    for (int i = 0; i < 30; ++i) list->Items()->Add(std::to_string(i));
  }
  int leftEvents = 0, rightEvents = 0;
  left->OnScroll = [&](const TMessage& M) {
    ++leftEvents;
    right->PerformQuiet(M.Msg, M.WParam, M.LParam);  // follow without echo
  };
  right->OnScroll = [&](const TMessage& M) {
    ++rightEvents;
    left->PerformQuiet(M.Msg, M.WParam, M.LParam);
  };

  auto* area = dynamic_cast<QAbstractScrollArea*>(WidgetOf(left));
  area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(left->TopIndex(), 2);
  EXPECT_EQ(right->TopIndex(), 2);
  EXPECT_EQ(leftEvents, 2);
  EXPECT_EQ(rightEvents, 0);

  right->Perform(WM_VSCROLL, MakeWParam(SB_LINEDOWN, 0));  // not quiet: reported and followed
  EXPECT_EQ(rightEvents, 1);
  EXPECT_EQ(left->TopIndex(), 3);
  EXPECT_EQ(leftEvents, 2);
}

// RecreateWnd: a new window and handle from the control's state, with the focus kept; a control
// without a window stays without one.
class TRecreatedByPropertyListBox : public TListBox {
 public:
  using TListBox::RecreateWnd;
  using TListBox::TListBox;
};

TEST(ListBoxWindow, RecreateWndMakesANewHandleAndKeepsTheFocus) {
  auto form = MakeForm();
  auto* list = new TRecreatedByPropertyListBox(form.get());
  list->RecreateWnd();
  EXPECT_FALSE(list->HandleAllocated());
  list->SetParent(form.get());
  list->SetBounds(0, 0, 150, 100);
  for (int i = 0; i < 5; ++i) list->Items()->Add(std::to_string(i));
  form->Show();
  list->SetFocus();
  ASSERT_TRUE(list->Focused());
  HWND before = list->Handle();
  list->RecreateWnd();
  EXPECT_NE(list->Handle(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_TRUE(list->Focused());
  EXPECT_TRUE(WidgetOf(list)->isVisible());
  EXPECT_EQ(list->Count(), 5);
}

// Every row added or inserted passes the insertion hook, which learns where it went.
class TInsertWatchingListBox : public TListBox {
 public:
  using TListBox::TListBox;
  std::vector<std::pair<std::string, int>> Inserted;

 protected:
  int InsertString(int Index, const std::string& Text) override {
    int at = TListBox::InsertString(Index, Text);
    Inserted.emplace_back(Text, at);
    return at;
  }
};

TEST(ListBoxRows, AddedAndInsertedRowsPassTheInsertionHook) {
  TInsertWatchingListBox list;
  list.SetSorted(true);
  list.Items()->Add("b");
  list.Items()->Add("a");
  list.Items()->AddObject("c", nullptr);
  list.Items()->Insert(1, "z");  // an insertion goes where it is asked, sorted or not
  using P = std::pair<std::string, int>;
  EXPECT_EQ(list.Inserted, (std::vector<P>{P{"b", 0}, P{"a", 0}, P{"c", 2}, P{"z", 1}}));
  std::vector<std::string> rows;
  for (int i = 0; i < list.Count(); ++i) rows.push_back(list.Items()->Get(i));
  EXPECT_EQ(rows, (std::vector<std::string>{"a", "z", "b", "c"}));
}

// The robot's mouse and keys go the way of real input: a click on a row's place selects it, the
// arrow key moves on, the wheel scrolls; a place outside the list is refused.
TEST_F(ListBoxTest, TheRobotsMouseAndKeysActAsTheUsers) {
  Fill(30);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(16);
  std::vector<UINT> seen;
  TWndMethod previous = list->WindowProc;
  list->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_LBUTTONDOWN || M.Msg == WM_KEYDOWN || M.Msg == WM_MOUSEWHEEL)
      seen.push_back(M.Msg);
    previous(M);
  };
  ClickAt(*list, Center(list->ItemRect(2)));
  EXPECT_EQ(list->ItemIndex(), 2);
  PressKey(*list, VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 3);
  TurnWheel(*list, Center(list->ItemRect(0)), -120);
  EXPECT_EQ(list->TopIndex(), 3);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYDOWN, WM_MOUSEWHEEL}));
  EXPECT_THROW(ClickAt(*list, {500, 5}), ERobotFailure);
  TListBox unplaced;
  EXPECT_THROW(PressKey(unplaced, VK_DOWN), ERobotFailure);
}

}  // namespace

namespace {

TEST_F(ListBoxTest, AVirtualListOfAMillionRowsDrawsOnlyWhatShowsAndSelectsOneRow) {
  Fill(3);
  list->SetStyle(lbVirtual);  // rows of its own go
  list->SetItemHeight(10);
  list->SetCount(1000000);
  EXPECT_EQ(list->Count(), 1000000);
  EXPECT_EQ(list->Items()->Count(), 1000000);
  EXPECT_THROW(list->Items()->Add("row"), rtl::Exception);
  std::vector<int> drawn;
  list->OnDrawItem = [&](TWinControl*, int Index, const TRect&, TOwnerDrawState State) {
    drawn.push_back(Index);
    EXPECT_EQ(State.Contains(odSelected), Index == 500004);
  };
  list->SetMultiSelect(true);  // a virtual list selects one row
  EXPECT_FALSE(list->MultiSelect());
  list->SetItemIndex(500004);
  EXPECT_TRUE(list->Selected(500004));
  EXPECT_FALSE(list->Selected(500003));
  EXPECT_GT(list->TopIndex(), 499990);  // scrolled into view
  Render(list);
  ASSERT_FALSE(drawn.empty());
  EXPECT_LE(drawn.size(), 11u);
  EXPECT_EQ(drawn.front(), list->TopIndex());
  list->Perform(WM_VSCROLL, MakeWParam(SB_BOTTOM, 0), 0);
  EXPECT_GT(list->TopIndex(), 999990);
  list->SetCount(5);
  EXPECT_EQ(list->ItemIndex(), -1);  // the selected row is gone
  EXPECT_EQ(list->TopIndex(), 0);
}

}  // namespace
