/*
 * Shapes and draws a hint as a balloon with a pointer towards the cursor. ActivateHint enlarges
 * and moves the rectangle, then cuts the window to a region; Paint draws an outline just inside
 * it, so the offsets in both must be changed together.
 */
#include "addin/forms/TQRVHelpHintWindow.h"

#include "vcl/Forms.h"
#include "vcl/Windows.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVHelpHintWindow, vcl::THintWindow)

TQRVHelpHintWindow::TQRVHelpHintWindow(vcl::TComponent* AOwner) : vcl::THintWindow(AOwner) {
  SetWindowBorder(false);
}

TQRVHelpHintWindow::~TQRVHelpHintWindow() { RemoveRegion(); }

void TQRVHelpHintWindow::RemoveRegion() {
  // HandleAllocated keeps the destructor from creating a window just to clear its shape.
  if (regionApplied_ && HandleAllocated()) vcl::SetWindowRgn(Handle(), nullptr, false);
  regionApplied_ = false;
}

void TQRVHelpHintWindow::ActivateHint(vcl::TRect Rect, const std::string& AHint) {
  RemoveRegion();
  Rect.Bottom += PointerHeight;
  const int W = Rect.Width(), H = Rect.Height();
  vcl::TPoint cursor;
  if (vcl::Application()->HintCursorPos(cursor)) {
    const vcl::TPoint tip = PointerTip(W, H);
    // For W 100, H 40 the tip is (45, 39); with the cursor at (300, 200) the window's corner goes
    // to (257, 159), putting the tip at (302, 198).
    vcl::OffsetRect(Rect, cursor.X + 2 - (Rect.Left + tip.X), cursor.Y - 2 - (Rect.Top + tip.Y));
  }
  SetBoundsRect(Rect);
  HandleNeeded();
  vcl::HRGN balloon = vcl::CreateRoundRectRgn(0, 0, W, H - 17, 5, 5);
  const vcl::TPoint pointer[] = {{2, 2},          {W - 2, 0},         {W - 2, H - 19},
                                 {W / 2, H - 19}, {W / 2 - 5, H - 4}, {W / 2 + 14, H - 19},
                                 {0, H - 19}};
  vcl::HRGN tail = vcl::CreatePolygonRgn(pointer, 7, vcl::ALTERNATE);
  vcl::CombineRgn(balloon, balloon, tail, vcl::RGN_OR);
  // CombineRgn has copied the tail into balloon, which passes to the window and must not be
  // deleted here.
  vcl::DeleteObject(tail);
  regionApplied_ = vcl::SetWindowRgn(Handle(), balloon, true);
  vcl::THintWindow::ActivateHint(Rect, AHint);
}

void TQRVHelpHintWindow::Paint() {
  vcl::THintWindow::Paint();
  const int W = Width(), H = Height();
  vcl::TCanvas* c = Canvas();
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(vcl::clBlack);
  c->Brush()->SetStyle(vcl::bsClear);
  c->RoundRect(0, 0, W - 1, H - 22, 5, 5);
  const vcl::TPoint left{W / 2 + 1, H - 23}, tip{W / 2 - 4, H - 9}, right{W / 2 + 13, H - 23};
  c->Polyline({left, tip, right});
  // The body's bottom edge between the pointer's base points goes: the pointer opens into it.
  c->Pen()->SetColor(Color());
  // LineTo leaves out its end point, so both base corners stay black.
  c->MoveTo(left.X + 1, left.Y);
  c->LineTo(right.X, right.Y);
}

}  // namespace qrv
