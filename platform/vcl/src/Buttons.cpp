/*
 * Implements a button that paints its own frame, glyph and caption and can stay down as part of a
 * group. Mouse events only change state flags and call Invalidate; Paint later derives the whole
 * look from those flags. Buttons with the same nonzero group index under one parent exclude each
 * other: pushing one down releases the rest.
 */
#include "vcl/Buttons.h"

#include "vcl/ExtCtrls.h"

namespace vcl {

RTL_DEFINE_CLASS(TSpeedButton, TGraphicControl)

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 23, 22);
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetParentColor(true);
  glyph_->OnChange = [this](TObject*) { Invalidate(); };
}

// The handler captures this, so it is cut before the button's parts are torn down.
TSpeedButton::~TSpeedButton() { glyph_->OnChange = nullptr; }

void TSpeedButton::SetFlat(bool Value) {
  flat_ = Value;
  Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* Value) {
  if (Value)
    glyph_->Assign(Value);
  else
    glyph_->SetSize(0, 0);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int Value) {
  // Paint divides the glyph width by this number, so it must never reach zero.
  numGlyphs_ = std::clamp(Value, 1, 4);
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  layout_ = Value;
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  if (groupIndex_ == 0) Value = false;
  if (down_ == Value) return;
  // Without allowAllUp_ a button that is down can only be released by another one of its group
  // going down.
  if (down_ && !Value && !allowAllUp_) return;
  down_ = Value;
  if (Value && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
      if (other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
        // The flag is set directly because SetDown would refuse the release when allowAllUp_ is
        // off.
        other->down_ = false;
        other->Invalidate();
      }
    }
  }
  Invalidate();
}

void TSpeedButton::Click() {
  if (!Enabled()) return;
  // The state changes before the inherited Click, so whatever that sets off already sees the new
  // value.
  if (groupIndex_ != 0) {
    if (!down_)
      SetDown(true);
    else if (allowAllUp_)
      SetDown(false);
  }
  TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Enabled()) {
    pressed_ = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Enabled is not tested here: a button disabled while pressed must still come up.
  if (Button == mbLeft && pressed_) {
    pressed_ = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::WndProc(TMessage& Message) {
  if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    mouseIn_ = Message.Msg == CM_MOUSEENTER;
    if (flat_) Invalidate();
  }
  TGraphicControl::WndProc(Message);
}

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  bool sunk = pressed_ || down_;
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  // A flat button shows its edge only while hovered or sunk. Swapping the two edge colours makes
  // it look pressed in.
  if (!flat_ || mouseIn_ || sunk) {
    TRect frame = r;
    Frame3D(c, frame, sunk ? clBtnShadow : clBtnHighlight, sunk ? clBtnHighlight : clBtnShadow, 1);
  }
  int offset = sunk ? 1 : 0;
  int gw = 0, gh = 0;
  if (!glyph_->Empty()) {
    // The glyph is a strip of equal pictures side by side: 32 pixels wide with two glyphs gives 16
    // each.
    gw = glyph_->Width() / numGlyphs_;
    gh = glyph_->Height();
  }
  // Measured with StripHotkey applied, because DrawText below shows an ampersand as an underline
  // that takes up no width.
  TSize text = Caption().empty() ? TSize{} : c->TextExtent(StripHotkey(Caption()));
  int spacing = (gw && text.cx) ? 4 : 0;
  bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
  int totalW = horizontal ? gw + spacing + text.cx : std::max(gw, text.cx);
  int totalH = horizontal ? std::max(gh, text.cy) : gh + spacing + text.cy;
  // A 16-pixel glyph without a caption in a button 23 wide starts at (23 - 16) / 2 = 3, or at 4
  // when sunk.
  int x = (Width() - totalW) / 2 + offset, y = (Height() - totalH) / 2 + offset;
  TPoint gpos{x, y}, tpos{x, y};
  switch (layout_) {
    case blGlyphLeft:
      gpos = {x, y + (totalH - gh) / 2};
      tpos = {x + gw + spacing, y + (totalH - text.cy) / 2};
      break;
    case blGlyphRight:
      tpos = {x, y + (totalH - text.cy) / 2};
      gpos = {x + text.cx + spacing, y + (totalH - gh) / 2};
      break;
    case blGlyphTop:
      gpos = {x + (totalW - gw) / 2, y};
      tpos = {x + (totalW - text.cx) / 2, y + gh + spacing};
      break;
    case blGlyphBottom:
      tpos = {x + (totalW - text.cx) / 2, y};
      gpos = {x + (totalW - gw) / 2, y + text.cy + spacing};
      break;
  }
  if (gw) {
    // The picture for the state: up, disabled, down, stays down.
    int index = !Enabled() ? 1 : down_ ? 3 : pressed_ ? 2 : 0;
    // A strip with too few pictures falls back to the first: with two glyphs, a button that is
    // down asks for index 3 and gets 0.
    if (index >= numGlyphs_) index = 0;
    TBitmap part(gw, gh);
    part.Canvas()->CopyRect(Bounds(0, 0, gw, gh), glyph_->Canvas(), Bounds(index * gw, 0, gw, gh));
    part.SetTransparent(true);
    // The key colour comes from the whole strip, so the later pictures are keyed like the first
    // one.
    part.SetTransparentColor(glyph_->TransparentColor());
    c->Draw(gpos.X, gpos.Y, &part);
  }
  if (text.cx) {
    c->Brush()->SetStyle(bsClear);
    // Assigned afresh on each paint, so the grey of a disabled caption does not linger.
    c->Font()->Assign(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    TRect tr = Bounds(tpos.X, tpos.Y, text.cx, text.cy);
    c->DrawText(Caption(), tr, DT_SINGLELINE);
  }
}

}  // namespace vcl
