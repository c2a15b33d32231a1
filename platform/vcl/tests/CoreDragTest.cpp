// Dragging: drag objects, automatic drag by the mouse, targets accepting and dropping.

#include <gtest/gtest.h>

#include "CoreTestHelpers.h"
#include "vcl/ExtCtrls.h"

namespace vcl {
namespace {

// Drives drags between two panels on one form and checks what the source and the target hear. The
// source covers x 0 to 100 and the target 200 to 300, so a drag has to cross a gap. One test sends
// real Qt mouse events to the source's widget; the others call BeginDrag and then feed screen
// positions to the drag functions. In both ways the target's OnDragOver decides on acceptance
// before OnDragDrop may run, and the source hears the outcome last through OnEndDrag.
struct CoreDrag : ::testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 300, 100);
    source = new TPanel(form.get());
    source->SetParent(form.get());
    source->SetBounds(0, 0, 100, 100);
    target = new TPanel(form.get());
    target->SetParent(form.get());
    target->SetBounds(200, 0, 100, 100);
    test::ShowAndSettle(form.get());
  }
  std::unique_ptr<TForm> form;
  // Both panels are owned by the form and go away with it.
  TPanel* source = nullptr;
  TPanel* target = nullptr;
};

TEST_F(CoreDrag, AutomaticDragWithTheMouseDropsOnAnAcceptingTarget) {
  source->SetDragMode(dmAutomatic);
  std::vector<TDragState> states;
  TObject* droppedSource = nullptr;
  TPoint droppedAt;
  target->OnDragOver = [&](TObject*, TObject* src, int, int, TDragState state, bool& accept) {
    states.push_back(state);
    accept = src == source;
  };
  target->OnDragDrop = [&](TObject*, TObject* src, int x, int y) {
    droppedSource = src;
    droppedAt = {x, y};
  };
  TObject* endTarget = nullptr;
  source->OnEndDrag = [&](TObject*, TObject* t, int, int) { endTarget = t; };
  // Press on the source, move onto the target (the move arrives at the source, which holds the
  // mouse), release there.
  QWidget* w = test::WidgetOf(source);
  // Both points are in the source's coordinates, so x 250 lies outside the source, which is 100
  // wide.
  QPointF down(10, 10), over(250, 30);
  QMouseEvent press(QEvent::MouseButtonPress, down, w->mapToGlobal(down), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  // With dmAutomatic the press alone starts the drag, before any move.
  EXPECT_TRUE(source->Dragging());
  // A move names no button of its own; the held left button appears in the button state.
  QMouseEvent move(QEvent::MouseMove, over, w->mapToGlobal(over), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, over, w->mapToGlobal(over), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
  EXPECT_FALSE(source->Dragging());
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), dsDragEnter);
  EXPECT_EQ(droppedSource, source);
  // The drop arrives in the target's coordinates: 250 less the target's left edge of 200 is 50,
  // and 30 stays as it is.
  EXPECT_EQ(droppedAt, (TPoint{50, 30}));
  EXPECT_EQ(endTarget, target);
}

TEST_F(CoreDrag, ARefusingTargetGetsNoDropAndSmallMovesStartNoDrag) {
  bool dropped = false;
  target->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) {
    accept = false;
  };
  target->OnDragDrop = [&](TObject*, TObject*, int, int) { dropped = true; };
  // Starts as the target so that the null expected below proves OnEndDrag ran.
  TObject* endTarget = target;
  source->OnEndDrag = [&](TObject*, TObject* t, int, int) { endTarget = t; };
  source->BeginDrag(true);
  DragMoveTo(target->ClientToScreen({5, 5}));
  DragDropAt(target->ClientToScreen({5, 5}));
  EXPECT_FALSE(dropped);
  EXPECT_EQ(endTarget, nullptr);
  // Not started until the mouse moved past the threshold: no drag events at all.
  int overCalls = 0;
  // This handler accepts, so a missing drop can only mean that the drag never began.
  target->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) {
    ++overCalls;
    accept = true;
  };
  // A threshold of 1000 dwarfs the form of 300 by 100, so the move to the target does not reach
  // it.
  source->BeginDrag(false, 1000);
  DragMoveTo(target->ClientToScreen({5, 5}));
  DragDropAt(target->ClientToScreen({5, 5}));
  EXPECT_EQ(overCalls, 0);
  EXPECT_FALSE(dropped);
}

TEST_F(CoreDrag, AnOwnDragObjectIsWhatTargetsSee) {
  // Lives on the test's stack, so the drag has to be over before the test returns.
  class TFileDrag : public TDragObject {
   public:
    bool finished = false;
    void Finished(TObject*, int, int, bool accepted) override { finished = accepted; }
  } files;
  source->OnStartDrag = [&](TObject*, TDragObject*& obj) { obj = &files; };
  TObject* seen = nullptr;
  target->OnDragOver = [&](TObject*, TObject* src, int, int, TDragState, bool& accept) {
    seen = src;
    accept = true;
  };
  source->BeginDrag(true);
  // No move comes first: the drop itself must ask OnDragOver, or seen would stay null.
  DragDropAt(target->ClientToScreen({1, 1}));
  // With an own drag object the handler's source argument is that object, not the panel as in the
  // automatic drag.
  EXPECT_EQ(seen, &files);
  EXPECT_TRUE(files.finished);
}

}  // namespace
}  // namespace vcl
