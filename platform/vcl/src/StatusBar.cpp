/*
 * Draws a status strip, either as a row of panels or as one simple text, and tells which panel
 * lies under a point. PanelOuterRect holds the whole layout: Paint, PanelRect and PanelAtPos take
 * their rectangles from it, so what is drawn and what is hit agree. Setters ignore an unchanged
 * value and otherwise ask for a repaint where the change shows; a panel does this through its
 * collection, whose Update invalidates the bar.
 */
#include "vcl/StatusBar.h"

#include <QWidget>

#include <algorithm>

#include "WidgetPeer.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TStatusPanel, TCollectionItem)
RTL_DEFINE_ABSTRACT_CLASS(TStatusPanels, TCollection)
RTL_DEFINE_CLASS(TStatusBar, TCustomControl)

namespace {
constexpr int TopBorder = 2;   // gap above the panels
constexpr int PanelGap = 2;    // between two panels
constexpr int GripWidth = 14;  // the size grip's square
constexpr int TextMargin = 2;  // text inside a panel's bevel
}  // namespace

// ---- TStatusPanel ---------------------------------------------------------------------------

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

void TStatusPanel::SetText(const std::string& Value) {
  if (text_ == Value) return;
  text_ = Value;
  Changed(false);
}

void TStatusPanel::SetWidth(int Value) {
  // A negative width counts as 0; PanelOuterRect adds the widths up, and a negative one would pull
  // later panels back over earlier ones.
  Value = std::max(0, Value);
  if (width_ == Value) return;
  width_ = Value;
  // Unlike the other setters this passes true, because a new width also moves the panels to the
  // right of this one.
  Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  if (bevel_ == Value) return;
  bevel_ = Value;
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  Changed(false);
}

std::string TStatusPanel::DisplayName() const {
  return text_.empty() ? TCollectionItem::DisplayName() : text_;
}

// The item is ignored: whichever panel changed, the whole bar is repainted.
void TStatusPanels::Update(TCollectionItem*) { statusBar_->Invalidate(); }

// ---- TStatusBar -----------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)) {
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
  SetColor(clBtnFace);
  TControlStyle style = ControlStyle();
  style.Exclude(csSetCaption);
  SetControlStyle(style);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool Value) {
  if (simplePanel_ == Value) return;
  simplePanel_ = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
  if (simpleText_ == Value) return;
  simpleText_ = Value;
  // Outside simple mode the text is not on screen, so storing it is enough; SetSimplePanel
  // repaints when the mode changes.
  if (simplePanel_) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
  if (sizeGrip_ == Value) return;
  sizeGrip_ = Value;
  Invalidate();
}

// Only a bar placed directly on a form with a sizeable border shows the grip. On a panel inside
// such a form the cast gives null and the answer is false.
bool TStatusBar::GripShown() const {
  if (!sizeGrip_) return false;
  auto* form = dynamic_cast<TCustomForm*>(Parent());
  return form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

TRect TStatusBar::PanelOuterRect(int Index) const {
  // With a client width of 150 and the grip shown, right is 136. Panels 50, 50 and 50 wide then
  // span 0 to 50, 52 to 102 and 104 to 136: the last one takes what is left, whatever its own
  // width.
  int right = std::max(0, ClientWidth() - (GripShown() ? GripWidth : 0));
  int count = panels_->Count();
  if (simplePanel_) return {0, TopBorder, right, ClientHeight()};
  if (Index < 0 || Index >= count) return {};
  int left = 0;
  for (int i = 0; i < Index; ++i) left += panels_->Items(i)->Width() + PanelGap;
  int edge = Index == count - 1 ? right : left + panels_->Items(Index)->Width();
  // Panels that start beyond the right limit collapse to an empty rectangle there, which Paint
  // skips and PanelAtPos cannot hit. Left is limited first because clamp needs its lower bound not
  // to exceed the upper.
  left = std::min(left, right);
  edge = std::clamp(edge, left, std::max(left, right));
  return {left, TopBorder, edge, ClientHeight()};
}

TRect TStatusBar::PanelRect(int Index) const {
  if (simplePanel_ || Index < 0 || Index >= panels_->Count()) return {};
  TRect r = PanelOuterRect(Index);
  InflateRect(r, -1, -1);
  // Taking off the bevel can turn a tiny panel inside out: 0 to 1 becomes 1 to 0, and is set to
  // the empty 1 to 1.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// Gives -1 for a point on no panel, including the gap between two panels, and for any point in
// simple mode. The right edge is exclusive, so with a first panel of 0 to 50, x = 49 hits it and x
// = 50 does not.
int TStatusBar::PanelAtPos(TPoint Pos) const {
  if (simplePanel_ || Pos.Y < 0 || Pos.Y >= ClientHeight()) return -1;
  for (int i = 0; i < panels_->Count(); ++i) {
    TRect r = PanelOuterRect(i);
    if (Pos.X >= r.Left && Pos.X < r.Right) return i;
  }
  return -1;
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) {
  if (OnDrawPanel) OnDrawPanel(this, Panel, Rect);
}

void TStatusBar::DrawBevel(const TRect& R, TStatusPanelBevel Bevel) {
  if (Bevel == pbNone || R.IsEmpty()) return;
  TCanvas* c = Canvas();
  // Swapping the two colours is all that tells a lowered bevel from a raised one.
  TColor topLeft = Bevel == pbLowered ? clBtnShadow : clBtnHighlight;
  TColor bottomRight = Bevel == pbLowered ? clBtnHighlight : clBtnShadow;
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetColor(topLeft);
  c->MoveTo(R.Left, R.Bottom - 1);
  c->LineTo(R.Left, R.Top);
  c->LineTo(R.Right - 1, R.Top);
  c->Pen()->SetColor(bottomRight);
  c->MoveTo(R.Right - 1, R.Top);
  c->LineTo(R.Right - 1, R.Bottom - 1);
  c->LineTo(R.Left - 1, R.Bottom - 1);
}

void TStatusBar::DrawText(const std::string& Text, const TRect& R, TAlignment Alignment) {
  if (Text.empty() || R.IsEmpty()) return;
  TRect r{R.Left + TextMargin, R.Top, R.Right - TextMargin, R.Bottom};
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (Alignment == taCenter) format |= DT_CENTER;
  if (Alignment == taRightJustify) format |= DT_RIGHT;
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsClear);
  c->DrawText(Text, r, format);
  // The solid style is put back because the brush is shared with the steps that follow.
  c->Brush()->SetStyle(bsSolid);
}

void TStatusBar::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  if (simplePanel_) {
    TRect outer = PanelOuterRect(0);
    DrawBevel(outer, pbLowered);
    InflateRect(outer, -1, -1);
    c->Font()->Assign(Font());
    DrawText(simpleText_, outer, taLeftJustify);
  } else {
    for (int i = 0; i < panels_->Count(); ++i) {
      TStatusPanel* panel = panels_->Items(i);
      TRect outer = PanelOuterRect(i);
      if (outer.IsEmpty()) continue;
      DrawBevel(outer, panel->Bevel());
      TRect inner = PanelRect(i);
      // Font, brush and pen are set afresh for each panel, since DrawBevel and an OnDrawPanel
      // handler for an earlier panel may have changed them.
      c->Font()->Assign(Font());
      c->Brush()->SetColor(Color());
      c->Pen()->SetColor(clBlack);
      if (panel->Style() == psOwnerDraw) {
        // The clip keeps a handler from painting over the bevel or the neighbouring panels.
        c->ClipRect(inner);
        DrawPanel(panel, inner);
        c->ClearClip();
      } else {
        DrawText(panel->Text(), inner, panel->Alignment());
      }
    }
  }
  if (GripShown()) {
    // Three pairs of diagonal lines in the bottom-right corner.
    int right = ClientWidth() - 1, bottom = ClientHeight() - 1;
    for (int i = 0; i < 3; ++i) {
      // The pairs start 4, 8 and 12 pixels from the corner, which keeps them inside the 14 pixels
      // that PanelOuterRect leaves free.
      int d = 4 + i * 4;
      c->Pen()->SetColor(clBtnHighlight);
      c->MoveTo(right - d, bottom);
      c->LineTo(right + 1, bottom - d - 1);
      c->Pen()->SetColor(clBtnShadow);
      c->MoveTo(right - d + 1, bottom);
      c->LineTo(right + 1, bottom - d);
    }
  }
}

void TStatusBar::CreateWidget(TWidgetPeer& Peer) {
  TCustomControl::CreateWidget(Peer);
  // A click on the bar must not take the focus from the control being edited.
  if (QWidget* w = Peer.Widget()) w->setFocusPolicy(Qt::NoFocus);
}

}  // namespace vcl
