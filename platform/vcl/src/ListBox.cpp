/*
 * Implements a list box whose control object keeps the rows, the selection and the scroll
 * position, while a Qt scroll area shows them and passes input back. TListBoxStrings presents the
 * same rows as a string list. Clicks and selecting keys end in SelectFromUser; scroll bar actions
 * are sent as messages, which DefaultHandler passes to ScrollFromMessage. Changes to rows or their
 * heights end in RowsChanged, which corrects the top row and then the scroll bars. The widget may
 * not exist yet, so the state is kept without it and handed over in InitializeWidget.
 */
#include "vcl/ListBox.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

#include "CanvasTarget.h"
#include "WidgetPeer.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TCustomListBox, TWinControl)
RTL_DEFINE_CLASS(TListBox, TCustomListBox)

// The rows as a string list: the list box stores them; the objects are the rows' data.
class TListBoxStrings : public rtl::TStrings {
 public:
  explicit TListBoxStrings(TCustomListBox* Owner) : owner_(Owner) {}
  int Count() const override { return owner_->Count(); }
  std::string Get(int Index) const override {
    owner_->CheckIndex(Index);
    if (owner_->style_ == lbVirtual) return {};  // the owner draws the rows
    return owner_->rows_[static_cast<std::size_t>(Index)].Text;
  }
  void Put(int Index, const std::string& S) override {
    owner_->CheckIndex(Index);
    if (owner_->style_ == lbVirtual) return;
    // The text changes in place: the row keeps its data, selection and position.
    auto& row = owner_->rows_[static_cast<std::size_t>(Index)];
    row.Text = S;
    // The new text may need another height: -1 makes RowHeight measure the row again.
    row.Height = -1;
    owner_->RowsChanged();
  }
  TObject* GetObject(int Index) const override {
    return reinterpret_cast<TObject*>(owner_->GetItemData(Index));
  }
  void PutObject(int Index, TObject* Object) override {
    // The pointer is kept as the row's integer data, so an object set here is also what
    // GetItemData returns. Nothing in this class frees it.
    owner_->SetItemData(Index, reinterpret_cast<std::intptr_t>(Object));
  }
  void Insert(int Index, const std::string& S) override {
    // An index equal to Count appends. Negative ones are refused here because InsertString would
    // take them as a request to choose the place.
    if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
    owner_->InsertString(Index, S);
  }
  // With -1 the list chooses the place, the sorted position or the end, and the result tells where
  // the row went.
  int Add(const std::string& S) override { return owner_->InsertString(-1, S); }
  void Delete(int Index) override {
    owner_->CheckIndex(Index);
    owner_->DeleteString(Index);
  }
  void Clear() override { owner_->ResetContent(); }

 private:
  TCustomListBox* owner_;
};

// The widget: a scroll area whose rows the control draws. Scroll bars report their actions as
// scroll messages instead of moving by themselves.
class TListBoxWidget : public QAbstractScrollArea {
 public:
  TListBoxWidget(TCustomListBox* Control, QWidget* Parent)
      : QAbstractScrollArea(Parent), control_(Control) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // A list reports mouse moves without a button held too (WM_MOUSEMOVE), as every control does.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int Action) { ScrollAction(true, Action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int Action) { ScrollAction(false, Action); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { ThumbReleased(true); });
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { ThumbReleased(false); });
  }

  // Ranges and positions from the control's state.
  void SyncScrollBars() {
    TWidgetUpdate guard(control_->Peer());
    // The vertical bar counts rows, not pixels: its value is the index of the top row.
    int maxTop = control_->MaxTopIndex();
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, maxTop);
    v->setPageStep(std::max(1, control_->VisibleRowsFrom(control_->topIndex_)));
    v->setValue(control_->topIndex_);
    QScrollBar* h = horizontalScrollBar();
    // The horizontal bar counts pixels: a scroll width of 300 in a viewport of 200 gives a range
    // of 0 to 100.
    int extra = std::max(0, control_->scrollWidth_ - viewport()->width());
    h->setRange(0, extra);
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    h->setValue(control_->horzPosition_);
    viewport()->update();
  }

  // The viewport's top-left corner in the widget (the frame's width).
  QPoint Origin() const { return viewport()->pos(); }

  // A hidden widget lays its viewport out only when it is first shown; geometry questions need
  // it now.
  void EnsureLaidOut() {
    if (!testAttribute(Qt::WA_PendingResizeEvent)) return;
    // Cleared before sending, so that a nested WidgetOf call during the event does not send it
    // again and Qt does not repeat it on showing.
    setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent event(size(), QSize());
    QCoreApplication::sendEvent(this, &event);
  }

  // Walks down from the top row, adding heights: with rows of 16 pixels and top row 5, Y 20 lies
  // in row 6. A point above the viewport or below the last row gives -1.
  int RowAtViewportY(int Y) const {
    if (Y < 0) return -1;
    int y = 0;
    for (int i = control_->topIndex_; i < control_->Count(); ++i) {
      int h = control_->RowHeight(i);
      if (Y < y + h) return i;
      y += h;
    }
    return -1;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    QPoint origin = Origin();
    // Rows are drawn in the control's client coordinates (those of its mouse messages).
    painter.translate(-origin.x(), -origin.y());
    QRect area(origin, viewport()->size());
    painter.fillRect(area, ToQColor(control_->Color()));
    TCanvas* canvas = control_->Canvas();
    TPainterTarget target(canvas, &painter);
    int width = std::max(area.width(), control_->scrollWidth_);
    // DrawItem gets the whole row, which may reach beyond the viewport on both sides; the clip
    // rectangle below limits what shows.
    int left = area.left() - control_->horzPosition_;
    int y = area.top();
    bool focused = hasFocus();
    // QRect::bottom() is the last pixel inside the area, hence the + 1. A row cut off by the lower
    // edge is still drawn.
    for (int i = control_->topIndex_; i < control_->Count() && y < area.bottom() + 1; ++i) {
      int h = control_->RowHeight(i);
      TRect r{left, y, left + width, y + h};
      TOwnerDrawState state;
      bool selected = control_->RowSelected(i);
      if (selected) state.Include(odSelected);
      if (focused && i == control_->itemIndex_) state.Include(odFocused);
      if (!control_->Enabled()) state.Include(odDisabled);
      // Font and brush are set anew for each row, since a drawing handler may have changed them
      // for the one before.
      canvas->Font()->Assign(control_->Font());
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(control_->Color());
      if (selected) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
      }
      painter.save();
      painter.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()).intersected(area));
      TCustomListBox* control = control_;
      GuardedCall(control, [&] { control->DrawItem(i, r, state); });
      // Drawn after DrawItem, so that the row's background does not cover it.
      if (state.Contains(odFocused)) canvas->DrawFocusRect(r);
      painter.restore();
      y += h;
    }
  }

  void mousePressEvent(QMouseEvent* E) override {
    E->accept();  // the list handles its clicks: they go no further up
    if (E->button() != Qt::LeftButton) return;
    int row = RowAtViewportY(E->position().toPoint().y());
    if (row < 0) return;
    bool ctrl = E->modifiers() & Qt::ControlModifier;
    bool shift = E->modifiers() & Qt::ShiftModifier;
    control_->SelectFromUser(row, ctrl, shift, true);
  }

  void mouseReleaseEvent(QMouseEvent* E) override { E->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* E) override { E->accept(); }

  void mouseMoveEvent(QMouseEvent* E) override {
    E->accept();
    if (!(E->buttons() & Qt::LeftButton)) return;
    // In plain multiple selection each call of SelectFromUser toggles a row, so a drag would flip
    // the rows it crosses; only the press counts there.
    if (control_->multiSelect_ && !control_->extendedSelect_) return;
    int y = E->position().toPoint().y();
    // Past an edge the list scrolls by one row for each move event, and the clamp below then picks
    // the row at that edge.
    if (y < 0 && control_->topIndex_ > 0) control_->ScrollToTop(control_->topIndex_ - 1);
    if (y >= viewport()->height()) control_->ScrollToTop(control_->topIndex_ + 1);
    int row = RowAtViewportY(std::clamp(y, 0, viewport()->height() - 1));
    // Moves within the caret's row are dropped, so that Click is reported once for each row
    // reached and not for each pixel.
    if (row < 0 || row == control_->itemIndex_) return;
    // In an extended list the drag counts as a range from the anchor that the press set; in a
    // single-selection list it just moves the selection.
    control_->SelectFromUser(row, false, control_->multiSelect_, true);
  }

  void keyPressEvent(QKeyEvent* E) override {
    int count = control_->Count();
    if (count == 0) return;
    int caret = std::max(control_->itemIndex_, 0);
    // One row less than fits, so that pages overlap: with 10 rows in view the caret moves by 9.
    int page = std::max(1, control_->VisibleRowsFrom(control_->topIndex_) - 1);
    int target = caret;
    switch (E->key()) {
      case Qt::Key_Up:
        target = caret - 1;
        break;
      case Qt::Key_Down:
        // Without a caret, Down goes to row 0; caret + 1 would skip it, because caret has already
        // been raised from -1 to 0.
        target = control_->itemIndex_ < 0 ? 0 : caret + 1;
        break;
      case Qt::Key_PageUp:
        target = caret - page;
        break;
      case Qt::Key_PageDown:
        target = caret + page;
        break;
      case Qt::Key_Home:
        target = 0;
        break;
      case Qt::Key_End:
        target = count - 1;
        break;
      case Qt::Key_Space:
        if (control_->multiSelect_) control_->SelectFromUser(caret, true, false, true);
        return;
      default:
        // Left to Qt, which offers an ignored key to the parent widget.
        E->ignore();
        return;
    }
    target = std::clamp(target, 0, count - 1);
    bool shift = E->modifiers() & Qt::ShiftModifier;
    if (control_->multiSelect_ && !control_->extendedSelect_) {
      // Plain multiple selection: the keys only move the caret.
      control_->itemIndex_ = target;
      control_->MakeVisible(target);
      viewport()->update();
      return;
    }
    // At either end the clamped target is the caret itself: a single-selection list then reports
    // no further Click.
    if (target == control_->itemIndex_ && !control_->multiSelect_) return;
    control_->SelectFromUser(target, false, shift && control_->multiSelect_, true);
  }

  void resizeEvent(QResizeEvent* E) override {
    QAbstractScrollArea::resizeEvent(E);
    // A taller viewport lowers the largest possible top row, so the current one is clamped again.
    // The bars still need their own sync, because ScrollToTop returns early when the top row stays
    // the same.
    control_->ScrollToTop(control_->topIndex_);
    SyncScrollBars();
  }

  void focusInEvent(QFocusEvent* E) override {
    QAbstractScrollArea::focusInEvent(E);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* E) override {
    QAbstractScrollArea::focusOutEvent(E);
    viewport()->update();
  }

 private:
  void ScrollAction(bool Vertical, int Action) {
    // Bar actions during the control's own update of the widget are not the user's and send no
    // message.
    if (control_->Peer() && control_->Peer()->Updating()) return;
    QScrollBar* bar = Vertical ? verticalScrollBar() : horizontalScrollBar();
    // Qt has already moved sliderPosition but not yet value, so the wanted position must be read
    // before the next line puts the slider back.
    int wanted = bar->sliderPosition();
    bar->setSliderPosition(bar->value());  // the message decides where the list goes
    WORD code = SB_ENDSCROLL;
    if (!ScrollCodeOfSliderAction(Action, bar->isSliderDown(), code)) return;
    // Only a thumb move carries a position; line and page codes are steps from where the list
    // stands.
    const int pos = Action == QAbstractSlider::SliderMove ? wanted : 0;
    detail::SendFromEvent(control_->Handle(), Vertical ? WM_VSCROLL : WM_HSCROLL,
                          MakeWParam(code, pos), 0);
  }

  void ThumbReleased(bool Vertical) {
    QScrollBar* bar = Vertical ? verticalScrollBar() : horizontalScrollBar();
    detail::SendFromEvent(control_->Handle(), Vertical ? WM_VSCROLL : WM_HSCROLL,
                          MakeWParam(SB_THUMBPOSITION, bar->value()), 0);
  }

  TCustomListBox* control_;
};

namespace {
TListBoxWidget* WidgetOf(const TCustomListBox* Control) {
  // Null while there is no peer or its widget is of another class, so callers must test the
  // result. The layout is brought up to date first, because most callers read the viewport's size.
  auto* w = Control->Peer() ? dynamic_cast<TListBoxWidget*>(Control->Peer()->Widget()) : nullptr;
  if (w) w->EnsureLaidOut();
  return w;
}
}  // namespace

// ---- TCustomListBox -------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner),
      items_(std::make_unique<TListBoxStrings>(this)),
      canvas_(std::make_unique<TCanvas>()) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
  // Clicks are reported when the selection is made, not for every button release.
  TControlStyle style = ControlStyle();
  style.Exclude(csClickEvents);
  SetControlStyle(style);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::SetItems(const rtl::TStrings* Value) {
  // A null Value leaves the rows as they are.
  if (Value) items_->Assign(*Value);
}

void TCustomListBox::Clear() { items_->Clear(); }

void TCustomListBox::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw rtl::Exception("List index out of bounds (" + rtl::IntToStr(Index) + ")");
}

int TCustomListBox::SortedPosition(const std::string& Text) const {
  // Finds the place after rows with an equal text, so that these keep the order they were added
  // in: a new "b" among a, b, b, c gets index 3. The search needs rows_ to be sorted by this same
  // comparison.
  auto it = std::upper_bound(
      rows_.begin(), rows_.end(), Text,
      [](const std::string& s, const TRow& r) { return rtl::AnsiCompareText(s, r.Text) < 0; });
  return static_cast<int>(it - rows_.begin());
}

int TCustomListBox::InsertRow(int Index, const std::string& Text) {
  if (style_ == lbVirtual) throw rtl::Exception("A virtual list has no rows to insert into");
  // Only a negative index asks for the sorted place or the end. A given index is used as it is, in
  // a sorted list too.
  if (Index < 0) Index = sorted_ ? SortedPosition(Text) : Count();
  rows_.insert(rows_.begin() + Index, TRow{Text, 0, false, -1});
  // Caret and anchor stay with their rows: with the caret on 3, an insert at 1 or 3 moves it to 4,
  // while one at 4 leaves it.
  if (itemIndex_ >= Index) ++itemIndex_;
  if (anchor_ >= Index) ++anchor_;
  RowsChanged();
  return Index;
}

void TCustomListBox::RemoveRow(int Index) {
  CheckIndex(Index);
  if (style_ == lbVirtual) throw rtl::Exception("A virtual list has no rows to delete");
  rows_.erase(rows_.begin() + Index);
  // When the caret's own row goes, a multi-select list puts the caret on the row that moves up
  // into its place, or on none if it was the last. A single-selection list loses its selection
  // with the row.
  if (itemIndex_ == Index)
    itemIndex_ = multiSelect_ && Index < Count() ? Index : -1;
  else if (itemIndex_ > Index)
    --itemIndex_;
  if (anchor_ >= Count()) anchor_ = -1;
  RowsChanged();
}

void TCustomListBox::RemoveAllRows() {
  rows_.clear();
  virtualCount_ = 0;
  itemIndex_ = -1;
  anchor_ = -1;
  topIndex_ = 0;
  horzPosition_ = 0;
  RowsChanged();
}

int TCustomListBox::InsertString(int Index, const std::string& Text) {
  return InsertRow(Index, Text);
}

void TCustomListBox::DeleteString(int Index) { RemoveRow(Index); }

void TCustomListBox::ResetContent() { RemoveAllRows(); }

std::intptr_t TCustomListBox::GetItemData(int Index) const {
  CheckIndex(Index);
  if (style_ == lbVirtual) return 0;
  return rows_[static_cast<std::size_t>(Index)].Data;
}

void TCustomListBox::SetItemData(int Index, std::intptr_t Data) {
  CheckIndex(Index);
  if (style_ == lbVirtual) return;
  rows_[static_cast<std::size_t>(Index)].Data = Data;
}

void TCustomListBox::RowsChanged() {
  // Fewer or lower rows can leave the top row beyond the last useful one. This must be settled
  // before the sync, which copies topIndex_ to the scroll bar.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, MaxTopIndex()));
  if (auto* w = WidgetOf(this)) w->SyncScrollBars();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (style_ == Value) return;
  // Rows of their own and virtual rows do not mix: a change between them empties the list.
  if ((style_ == lbVirtual) != (Value == lbVirtual)) {
    rows_.clear();
    virtualCount_ = 0;
    itemIndex_ = anchor_ = -1;
    topIndex_ = 0;
    // Virtual rows have no selection flags, so multiple selection cannot go on.
    multiSelect_ = multiSelect_ && Value != lbVirtual;
  }
  style_ = Value;
  for (TRow& row : rows_) row.Height = -1;
  RowsChanged();
}

int TCustomListBox::DefaultRowHeight() const {
  Application();  // font metrics need the Qt application
  return QFontMetrics(ToQFont(*Font())).height();
}

int TCustomListBox::ItemHeight() const {
  // A standard list follows its font. The height that was set is kept all the same and applies
  // once the style changes.
  return style_ == lbStandard ? DefaultRowHeight() : itemHeight_;
}

void TCustomListBox::SetItemHeight(int Value) {
  if (Value <= 0 || itemHeight_ == Value) return;
  itemHeight_ = Value;
  for (TRow& row : rows_) row.Height = -1;
  RowsChanged();
}

int TCustomListBox::RowHeight(int Index) {
  switch (style_) {
    case lbStandard:
      return DefaultRowHeight();
    case lbOwnerDrawFixed:
    case lbVirtual:
      return itemHeight_;
    case lbOwnerDrawVariable: {
      TRow& row = rows_[static_cast<std::size_t>(Index)];
      // A variable height is measured once and kept until something sets it back to -1. The
      // handler must not add or remove rows, since row refers into rows_. The minimum of 1 gives
      // each row some space even if the handler answers 0.
      if (row.Height < 0) {
        int h = itemHeight_;
        MeasureItem(Index, h);
        row.Height = std::max(1, h);
      }
      return row.Height;
    }
  }
  return itemHeight_;
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // A handler takes over the whole row, background included. Without one an owner-drawn row is
  // painted like a standard row, and a virtual row shows only its background, having no text here.
  if (style_ != lbStandard && OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  canvas_->FillRect(Rect);
  if (State.Contains(odDisabled)) canvas_->Font()->SetColor(clGrayText);
  if (style_ != lbVirtual)
    canvas_->TextOut(Rect.Left + 2, Rect.Top, rows_[static_cast<std::size_t>(Index)].Text);
}

void TCustomListBox::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  // Turning sorting off keeps the present order.
  if (!sorted_) return;
  std::stable_sort(rows_.begin(), rows_.end(), [](const TRow& a, const TRow& b) {
    return rtl::AnsiCompareText(a.Text, b.Text) < 0;
  });
  // The rows moved together with their data, so the old index could now name another row.
  itemIndex_ = -1;
  RowsChanged();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  if (auto* w = WidgetOf(this)) {
    w->setFrameStyle(Value == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
    // The frame takes space from the viewport, so ranges and pages change with it.
    w->SyncScrollBars();
  }
}

// ---- Selection ----

void TCustomListBox::SetCount(int Value) {
  if (style_ != lbVirtual) return;
  // A negative count becomes 0. Caret and anchor beyond the new end are dropped: going from 10
  // rows to 5 turns a caret of 7 into -1.
  virtualCount_ = std::max(Value, 0);
  if (itemIndex_ >= virtualCount_) itemIndex_ = -1;
  if (anchor_ >= virtualCount_) anchor_ = -1;
  RowsChanged();
}

bool TCustomListBox::RowSelected(int Index) const {
  // A virtual list has one selected row at most, its caret. For other styles the index must be
  // valid; Selected checks it before calling.
  if (style_ == lbVirtual) return Index == itemIndex_;
  return rows_[static_cast<std::size_t>(Index)].Selected;
}

void TCustomListBox::SetItemIndex(int Value) {
  // An index out of range clears the caret instead of throwing. Setting the index from code raises
  // no Click, unlike a choice by the user.
  if (Value < -1 || Value >= Count()) Value = -1;
  // In a multi-select list only the caret and the anchor move; the selected rows stay selected.
  if (!multiSelect_ && style_ != lbVirtual) {
    for (int i = 0; i < Count(); ++i) rows_[static_cast<std::size_t>(i)].Selected = i == Value;
  }
  itemIndex_ = Value;
  anchor_ = Value;
  if (Value >= 0) MakeVisible(Value);
  if (auto* w = WidgetOf(this)) w->viewport()->update();
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (multiSelect_ == Value || (Value && style_ == lbVirtual)) return;
  // Turning it on starts with no row selected; turning it off keeps only the caret's row.
  multiSelect_ = Value;
  for (int i = 0; i < Count(); ++i)
    rows_[static_cast<std::size_t>(i)].Selected = !Value && i == itemIndex_;
  if (auto* w = WidgetOf(this)) w->viewport()->update();
}

void TCustomListBox::SetExtendedSelect(bool Value) { extendedSelect_ = Value; }

bool TCustomListBox::Selected(int Index) const {
  CheckIndex(Index);
  return RowSelected(Index);
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  CheckIndex(Index);
  // With single selection the caret is the selection, so deselecting a row other than the caret
  // changes nothing.
  if (!multiSelect_) {
    if (Value)
      SetItemIndex(Index);
    else if (itemIndex_ == Index)
      SetItemIndex(-1);
    return;
  }
  rows_[static_cast<std::size_t>(Index)].Selected = Value;
  if (auto* w = WidgetOf(this)) w->viewport()->update();
}

int TCustomListBox::SelCount() const {
  // Tells a single-selection list, -1, from a multi-select list with nothing selected, 0.
  if (!multiSelect_) return -1;
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [](const TRow& r) { return r.Selected; }));
}

void TCustomListBox::SelectAll() {
  if (!multiSelect_) return;
  for (TRow& row : rows_) row.Selected = true;
  if (auto* w = WidgetOf(this)) w->viewport()->update();
}

void TCustomListBox::SelectFromUser(int Index, bool Toggle, bool Range, bool Clicked) {
  if (Index < 0 || Index >= Count()) return;
  if (style_ == lbVirtual) {
    anchor_ = Index;
  } else if (!multiSelect_) {
    for (int i = 0; i < Count(); ++i) rows_[static_cast<std::size_t>(i)].Selected = i == Index;
    anchor_ = Index;
  } else if (!extendedSelect_) {
    // Plain multiple selection toggles the row whatever Toggle and Range say.
    TRow& row = rows_[static_cast<std::size_t>(Index)];
    row.Selected = !row.Selected;
    anchor_ = Index;
  } else if (Range && anchor_ >= 0) {
    // The anchor stays, so further ranges start from the same row: with anchor 2, a range to 5
    // selects 2 to 5, and a following one to 1 selects 1 to 2. With Toggle the range is added to
    // the rows already selected.
    int from = std::min(anchor_, Index), to = std::max(anchor_, Index);
    for (int i = 0; i < Count(); ++i) {
      bool inRange = i >= from && i <= to;
      TRow& row = rows_[static_cast<std::size_t>(i)];
      row.Selected = Toggle ? row.Selected || inRange : inRange;
    }
  } else if (Toggle) {
    TRow& row = rows_[static_cast<std::size_t>(Index)];
    row.Selected = !row.Selected;
    anchor_ = Index;
  } else {
    for (int i = 0; i < Count(); ++i) rows_[static_cast<std::size_t>(i)].Selected = i == Index;
    anchor_ = Index;
  }
  itemIndex_ = Index;
  MakeVisible(Index);
  if (auto* w = WidgetOf(this)) w->viewport()->update();
  // Last, so that the handler finds the new selection, caret and scroll position in place.
  if (Clicked) Click();
}

// ---- Scrolling ----

int TCustomListBox::VisibleRowsFrom(int Top) {
  int height = ClientHeight();
  // The viewport is what the rows can use, without frame and scroll bars; the client height serves
  // only while there is no widget.
  if (auto* w = WidgetOf(this)) height = w->viewport()->height();
  int rows = 0, y = 0;
  for (int i = std::max(Top, 0); i < Count(); ++i) {
    y += RowHeight(i);
    // A row that fits only in part does not count: a height of 50 holds 3 rows of 16. The result
    // is 0 when the first row is taller than the view, so callers raise it to 1.
    if (y > height) break;
    ++rows;
  }
  return rows;
}

int TCustomListBox::MaxTopIndex() {
  int height = ClientHeight();
  if (auto* w = WidgetOf(this)) height = w->viewport()->height();
  int y = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    y += RowHeight(i);
    // Heights are added from the last row upwards: with 10 rows of 16 in a height of 50, row 6
    // overflows at 64, so the answer is 7. A last row taller than the view is itself the top row.
    if (y > height) return std::min(i + 1, Count() - 1);
  }
  return 0;
}

int TCustomListBox::TopIndex() const { return topIndex_; }

void TCustomListBox::SetTopIndex(int Value) { ScrollToTop(Value); }

void TCustomListBox::ScrollToTop(int Value) {
  // Callers may pass values out of range and rely on this clamp, as stepping up from row 0 does.
  Value = std::clamp(Value, 0, std::max(0, MaxTopIndex()));
  if (Value == topIndex_) return;
  topIndex_ = Value;
  if (auto* w = WidgetOf(this)) w->SyncScrollBars();
}

void TCustomListBox::MakeVisible(int Index) {
  if (Index < 0 || Index >= Count()) return;
  if (Index < topIndex_) {
    ScrollToTop(Index);
    return;
  }
  int visible = VisibleRowsFrom(topIndex_);
  // Already in view. The minimum of 1 counts a top row taller than the viewport as visible.
  if (Index < topIndex_ + std::max(visible, 1)) return;
  // The first top row from which Index is the last fully visible row.
  int height = ClientHeight();
  if (auto* w = WidgetOf(this)) height = w->viewport()->height();
  int top = Index, y = RowHeight(Index);
  // With rows of 16 in a height of 50, row 9 can take rows 8 and 7 above it, 48 in all, so the top
  // becomes 7.
  while (top > 0 && y + RowHeight(top - 1) <= height) {
    --top;
    y += RowHeight(top);
  }
  ScrollToTop(top);
}

void TCustomListBox::SetScrollWidth(int Value) {
  Value = std::max(Value, 0);
  if (scrollWidth_ == Value) return;
  scrollWidth_ = Value;
  if (auto* w = WidgetOf(this)) {
    // A narrower scroll width pulls the position back: 250 becomes 100 when the width drops to 300
    // in a viewport of 200.
    horzPosition_ = std::clamp(horzPosition_, 0, std::max(0, Value - w->viewport()->width()));
    w->SyncScrollBars();
  } else {
    horzPosition_ = 0;
  }
}

void TCustomListBox::ScrollFromMessage(bool Vertical, WORD Code, int Position) {
  if (Vertical) {
    int page = std::max(1, VisibleRowsFrom(topIndex_));
    int top = topIndex_;
    switch (Code) {
      case SB_LINEUP:
        top -= 1;
        break;
      case SB_LINEDOWN:
        top += 1;
        break;
      case SB_PAGEUP:
        top -= page;
        break;
      case SB_PAGEDOWN:
        top += page;
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        top = Position;
        break;
      case SB_TOP:
        top = 0;
        break;
      case SB_BOTTOM:
        // Beyond the last possible top row on purpose: ScrollToTop brings it back to MaxTopIndex.
        top = Count();
        break;
      default:
        // Other codes, such as SB_ENDSCROLL, move nothing.
        return;
    }
    ScrollToTop(top);
    return;
  }
  auto* w = WidgetOf(this);
  int width = w ? w->viewport()->width() : ClientWidth();
  // The step is the one the scroll bar has, an average character, or 8 pixels while there is no
  // widget to measure with.
  int step = w ? std::max(1, w->fontMetrics().averageCharWidth()) : 8;
  int maxPos = std::max(0, scrollWidth_ - width);
  int pos = horzPosition_;
  switch (Code) {
    case SB_LINELEFT:
      pos -= step;
      break;
    case SB_LINERIGHT:
      pos += step;
      break;
    case SB_PAGELEFT:
      pos -= width;
      break;
    case SB_PAGERIGHT:
      pos += width;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      pos = Position;
      break;
    case SB_LEFT:
      pos = 0;
      break;
    case SB_RIGHT:
      pos = maxPos;
      break;
    default:
      return;
  }
  pos = std::clamp(pos, 0, maxPos);
  if (pos == horzPosition_) return;
  horzPosition_ = pos;
  if (w) w->SyncScrollBars();
}

// ---- Geometry ----

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
  // RowHeight is not const, because it may measure a row and keep the height; the cast lets this
  // query use it.
  auto* self = const_cast<TCustomListBox*>(this);
  int originY = 0;
  int height = ClientHeight();
  if (auto* w = WidgetOf(this)) {
    originY = w->Origin().y();
    height = w->viewport()->height();
  }
  // Pos is in client coordinates, which begin at the frame, while rows begin at the viewport.
  int y = Pos.Y - originY;
  if (Pos.X >= 0 && Pos.X < Width() && y >= 0 && y < height) {
    int top = 0;
    for (int i = topIndex_; i < Count(); ++i) {
      int h = self->RowHeight(i);
      if (y < top + h) return i;
      top += h;
    }
  }
  // A miss gives Count() when Existing is false, the index at which a new row would be appended.
  return Existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  auto* self = const_cast<TCustomListBox*>(this);
  QPoint origin(0, 0);
  int width = ClientWidth();
  if (auto* w = WidgetOf(this)) {
    origin = w->Origin();
    width = std::max(w->viewport()->width(), scrollWidth_);
  }
  int y = 0;
  if (Index >= topIndex_) {
    for (int i = topIndex_; i < Index; ++i) y += self->RowHeight(i);
  } else {
    // A row above the top one gets a negative offset: with top row 5 and rows of 16, row 3 lies at
    // -32.
    for (int i = Index; i < topIndex_; ++i) y -= self->RowHeight(i);
  }
  int left = origin.x() - horzPosition_;
  return {left, origin.y() + y, left + width, origin.y() + y + self->RowHeight(Index)};
}

// ---- Messages and widget ----

void TCustomListBox::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
      ScrollFromMessage(Message.Msg == WM_VSCROLL, LoWord(Message.WParam), HiWord(Message.WParam));
      Message.Result = 0;
      return;
    case WM_MOUSEWHEEL: {
      // Three rows a notch, as the system's default; the wheel's own event is not passed on.
      int delta = static_cast<std::int16_t>(HiWord(Message.WParam));
      // A notch is 120: a delta of 120 moves up three rows and -120 down three. The signed cast
      // above matters for the second, which arrives as 65416.
      ScrollToTop(topIndex_ - delta * 3 / 120);
      Message.Result = 0;
      return;
    }
    case WM_LBUTTONDOWN: {
      // A press on a selected row of a multi-select list that drags by itself starts the drag and
      // keeps the selection, so that the drag carries every selected row.
      if (DragMode() == dmAutomatic && multiSelect_ &&
          (Message.WParam & (MK_SHIFT | MK_CONTROL)) == 0) {
        // A press below the last row gives -1 here and goes on as an ordinary press.
        const int row = ItemAtPos({GetXLParam(Message.LParam), GetYLParam(Message.LParam)}, true);
        if (row >= 0 && Selected(row)) {
          Message.Result = 0;
          return;
        }
      }
      TWinControl::DefaultHandler(Message);
      return;
    }
    default:
      TWinControl::DefaultHandler(Message);
  }
}

void TCustomListBox::CreateWidget(TWidgetPeer& Peer) {
  auto* widget = new TListBoxWidget(this, Peer.ParentWidget());
  Peer.Attach(widget);
  // In a QAbstractScrollArea the mouse events arrive at the viewport, so the peer has to watch it
  // as well as the outer widget.
  Peer.Watch(widget->viewport());
}

void TCustomListBox::InitializeWidget() {
  TWinControl::InitializeWidget();
  auto* w = WidgetOf(this);
  if (!w) return;
  TWidgetUpdate guard(Peer());
  // Carries over a border style chosen before the widget existed. The frame comes before the sync,
  // since its width decides the viewport size that the scroll bars are computed from.
  w->setFrameStyle(borderStyle_ == bsNone ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
  w->setLineWidth(2);
  w->SyncScrollBars();
}

void TCustomListBox::FontChanged() {
  TWinControl::FontChanged();
  // Measured heights may depend on the font, so each row is measured again when next needed.
  for (TRow& row : rows_) row.Height = -1;
  RowsChanged();
}

void TCustomListBox::ColorChanged() {
  TWinControl::ColorChanged();
  if (auto* w = WidgetOf(this)) w->viewport()->update();
}

// ---- TListBox -------------------------------------------------------------------------------

TListBox::TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

}  // namespace vcl
