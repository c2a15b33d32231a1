/*
 * Implements simple visual controls that draw themselves on their canvas, and a timer on top of
 * QTimer. Property setters of the controls store the value and ask for a repaint, and those that
 * change the room for a panel's children also realign; Paint then works from the stored values.
 * Panel and bevel share Frame3D, which shrinks the rectangle it is given so that frames can be
 * nested. The splitter turns mouse moves into size changes of its neighbour and lets the parent
 * lay out the rest.
 */
#include "vcl/ExtCtrls.h"

#include <QTimer>

#include <algorithm>

#include "WidgetPeer.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TPanel, TCustomControl)
RTL_DEFINE_CLASS(TBevel, TGraphicControl)
RTL_DEFINE_CLASS(TImage, TGraphicControl)
RTL_DEFINE_CLASS(TPaintBox, TGraphicControl)
RTL_DEFINE_CLASS(TSplitter, TGraphicControl)
RTL_DEFINE_CLASS(TTimer, TComponent)

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Pen()->SetWidth(1);
  // Right and bottom lie just outside the area, so they are pulled in while drawing and put back
  // at the end. From (0, 0, 50, 50) with Width 1 the lines run at 0 and 49, and the caller gets
  // (1, 1, 49, 49).
  Rect.Bottom -= 1;
  Rect.Right -= 1;
  for (int i = 0; i < Width; ++i) {
    Canvas->Pen()->SetColor(TopColor);
    Canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}});
    Canvas->Pen()->SetColor(BottomColor);
    Canvas->Polyline(
        {{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}});
    InflateRect(Rect, -1, -1);
  }
  Rect.Bottom += 1;
  Rect.Right += 1;
}

// ---- TPanel ------------------------------------------------------------------------------------

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csOpaque, csDoubleClicks, csReplicatable});
}

void TPanel::SetBevelInner(TPanelBevel Value) {
  bevelInner_ = Value;
  // The bevels count towards AdjustClientRect, so aligned children must be laid out again.
  Realign();
  Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel Value) {
  bevelOuter_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBevelWidth(int Value) {
  bevelWidth_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBorderWidth(int Value) {
  borderWidth_ = Value;
  Realign();
  Invalidate();
}

void TPanel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Invalidate();
}

// Takes the border and each bevel other than bvNone off all four sides: border 2 with both bevels
// at width 1 gives 4 pixels a side. Paint takes off the same amounts, so the two must change
// together.
void TPanel::AdjustClientRect(TRect& Rect) const {
  int bevel = 0;
  if (bevelOuter_ != bvNone) bevel += bevelWidth_;
  if (bevelInner_ != bvNone) bevel += bevelWidth_;
  InflateRect(Rect, -(borderWidth_ + bevel), -(borderWidth_ + bevel));
}

void TPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  // Frame3D shrinks r through the reference, so the order of the calls below matters: outer bevel,
  // border, inner bevel, then the caption in what is left.
  auto bevel = [&](TPanelBevel b) {
    if (b == bvNone) return;
    TColor top = b == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottom = b == bvLowered ? clBtnHighlight : clBtnShadow;
    // Drawn in the panel's own colour: a bvSpace bevel takes up room but isn't seen.
    if (b == bvSpace) top = bottom = Color();
    Frame3D(c, r, top, bottom, bevelWidth_);
  };
  bevel(bevelOuter_);
  InflateRect(r, -borderWidth_, -borderWidth_);
  bevel(bevelInner_);
  if (!Caption().empty()) {
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    UINT align = alignment_ == taCenter         ? DT_CENTER
                 : alignment_ == taRightJustify ? DT_RIGHT
                                                : DT_LEFT;
    c->DrawText(Caption(), r, align | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---- TBevel ------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape Value) {
  shape_ = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  style_ = Value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* c = Canvas();
  TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
  int w = Width(), h = Height();
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  TRect r = ClientRect();
  switch (shape_) {
    case bsBox:
      Frame3D(c, r, first, second, 1);
      break;
    case bsFrame: {
      // Two one-pixel frames a pixel apart make an etched line. At 50 by 50 the first covers (0,
      // 0, 49, 49) and the second (1, 1, 50, 50). Both start from copies because Frame3D changes
      // its rectangle.
      TRect inner = r;
      inner.Right -= 1;
      inner.Bottom -= 1;
      Frame3D(c, inner, first, first, 1);
      TRect outer = r;
      outer.Left += 1;
      outer.Top += 1;
      Frame3D(c, outer, second, second, 1);
      break;
    }
    case bsTopLine:
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(first, 0, h - 2, w, h - 2);
      line(second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(first, w - 2, 0, w - 2, h);
      line(second, w - 1, 0, w - 1, h);
      break;
    case bsSpacer:
      break;
  }
}

// ---- TImage ------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  picture_->OnChange = [this](TObject*) { PictureChanged(); };
}

// The handler captures this; taking it off first keeps the picture from calling into an image that
// is being destroyed.
TImage::~TImage() { picture_->OnChange = nullptr; }

void TImage::SetStretch(bool Value) {
  stretch_ = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  center_ = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  transparent_ = Value;
  Invalidate();
}

void TImage::SetAutoSize(bool Value) {
  autoSize_ = Value;
  PictureChanged();
}

void TImage::PictureChanged() {
  // An empty picture keeps the current bounds instead of shrinking the control to nothing.
  if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  Invalidate();
}

void TImage::Paint() {
  TGraphic* g = picture_->Graphic();
  if (!g || g->Empty()) return;
  // Passed on at each paint because TImage::SetTransparent doesn't touch the bitmap, and the
  // picture may hold another one by now.
  if (auto* b = dynamic_cast<TBitmap*>(g)) b->SetTransparent(transparent_);
  TRect r;
  // Stretching wins over centring. Centred, a 32 pixel wide graphic in a 105 pixel control starts
  // at 36; one of 205 starts at -50 and overhangs on both sides.
  if (stretch_)
    r = ClientRect();
  else if (center_)
    r = Bounds((Width() - g->Width()) / 2, (Height() - g->Height()) / 2, g->Width(), g->Height());
  else
    r = Bounds(0, 0, g->Width(), g->Height());
  Canvas()->StretchDraw(r, g);
}

// ---- TPaintBox ---------------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
  Canvas()->Font()->Assign(Font());
  Canvas()->Brush()->SetColor(Color());
  if (OnPaint) OnPaint(this);
}

// ---- TSplitter ---------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

TControl* TSplitter::ResizeControl() const {
  TWinControl* p = Parent();
  if (!p) return nullptr;
  // The neighbour that touches the splitter on its alignment side.
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    // A candidate must have the splitter's own alignment and meet its edge exactly; with alLeft, a
    // control at 0 that is 100 wide matches a splitter at 100.
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case alLeft:
        if (c->Left() + c->Width() == Left()) return c;
        break;
      case alRight:
        if (c->Left() == Left() + Width()) return c;
        break;
      case alTop:
        if (c->Top() + c->Height() == Top()) return c;
        break;
      case alBottom:
        if (c->Top() == Top() + Height()) return c;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

void TSplitter::MoveBy(int Delta) {
  TControl* c = ResizeControl();
  if (!c || Delta == 0) return;
  switch (Align()) {
    case alLeft:
      c->SetWidth(std::max(minSize_, c->Width() + Delta));
      break;
    case alRight:
      // On the right and bottom the neighbour lies beyond the splitter, so a positive move makes
      // it smaller: 100 wide and Delta 5 gives 95. minSize_ is the lower limit for all four
      // alignments.
      c->SetWidth(std::max(minSize_, c->Width() - Delta));
      break;
    case alTop:
      c->SetHeight(std::max(minSize_, c->Height() + Delta));
      break;
    case alBottom:
      c->SetHeight(std::max(minSize_, c->Height() - Delta));
      break;
    default:
      return;
  }
  // Lets the splitter follow the neighbour's new edge; the next ResizeControl depends on the two
  // touching again.
  if (Parent()) Parent()->Realign();
  if (OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  dragging_ = true;
  // Kept in screen coordinates, because the splitter itself moves during the drag and its client
  // coordinates move with it.
  downPos_ = ClientToScreen({X, Y});
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  TPoint now = ClientToScreen({X, Y});
  bool horizontal = Align() == alLeft || Align() == alRight;
  int delta = horizontal ? now.X - downPos_.X : now.Y - downPos_.Y;
  if (delta == 0) return;
  downPos_ = now;
  MoveBy(delta);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  dragging_ = false;
}

// ---- TTimer ------------------------------------------------------------------------------------

class TTimerImpl {
 public:
  QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  // A QTimer needs a Qt application to deliver its timeouts, so the application is asked for
  // before the timer is made.
  Application();
  impl_ = std::make_unique<TTimerImpl>();
  QObject::connect(&impl_->Timer, &QTimer::timeout, [this] {
    if (OnTimer) GuardedCall(this, [this] { OnTimer(this); });
  });
  Update();
}

TTimer::~TTimer() { impl_->Timer.stop(); }

void TTimer::SetEnabled(bool Value) {
  enabled_ = Value;
  Update();
}

void TTimer::SetInterval(unsigned Value) {
  interval_ = Value;
  Update();
}

void TTimer::Restart() { Update(); }

void TTimer::Update() {
  // Stopping first makes a setter call or Restart begin a full interval anew. An interval of 0
  // means off here, whereas a QTimer started with 0 would fire as fast as the event loop allows.
  impl_->Timer.stop();
  if (enabled_ && interval_ > 0) impl_->Timer.start(static_cast<int>(interval_));
}

}  // namespace vcl
