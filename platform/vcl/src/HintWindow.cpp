/*
 * Shows hint text in a frameless tool tip window that the control paints itself. CalcHintRect
 * measures the text, ActivateHint places and shows the window at a given rectangle, and
 * ReleaseHandle hides it and destroys the widget. Measuring and painting must use the same font
 * and wrapping flags, or the text would not fit the measured window.
 */
#include <QWidget>

#include "WidgetPeer.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(THintWindow, TCustomControl)

namespace {

class THintWidget : public QWidget {
 public:
  THintWidget() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAutoFillBackground(true);
    // Showing a hint must not take the focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(clInfoBk);
  Font()->Assign(Screen()->HintFont());
}

void THintWindow::CreateWidget(TWidgetPeer& Peer) { Peer.Attach(new THintWidget); }

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
  Canvas()->Font()->Assign(Font());
  TRect r{0, 0, MaxWidth, 0};
  Canvas()->DrawText(AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Room for the margins that Paint takes off: three pixels on the left, two on the right and one
  // each at the top and bottom. A text of 100 by 13 gives a window of 106 by 15.
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

// The application calls ActivateHintData; a subclass that shapes or moves its window overrides
// ActivateHint, which every activation passes through.
void THintWindow::ActivateHintData(TRect Rect, const std::string& AHint, void*) {
  ActivateHint(Rect, AHint);
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
  SetText(AHint);
  SetBoundsRect(Rect);
  // The widget must exist before the code below goes through Peer().
  HandleNeeded();
  SetVisible(true);
  if (QWidget* w = Peer()->Widget()) {
    TWidgetUpdate guard(Peer());
    // The widget has no parent, so Rect is in screen coordinates.
    w->setGeometry(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    w->show();
    RaiseWidget(w);
    w->update();
  }
}

void THintWindow::ReleaseHandle() {
  SetVisible(false);
  DestroyWidget();
}

// The two ranges cover key and character messages and the presses, releases and double clicks of
// the left, right and middle buttons. Mouse movement is in neither.
bool THintWindow::IsHintMsg(const TMessage& Msg) const {
  return (Msg.Msg >= WM_KEYDOWN && Msg.Msg <= WM_SYSCHAR) ||
         (Msg.Msg >= WM_LBUTTONDOWN && Msg.Msg <= WM_MBUTTONDBLCLK);
}

void THintWindow::SetWindowBorder(bool Value) {
  if (windowBorder_ == Value) return;
  windowBorder_ = Value;
  Invalidate();
}

void THintWindow::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  // Also makes the brush solid again after the last painting left it clear.
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (windowBorder_) {
    c->Brush()->SetColor(clBlack);
    c->FrameRect(r);
  }
  // A clear brush keeps the text from filling its own background over the one just painted.
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  TRect text = r;
  InflateRect(text, -2, -1);
  text.Left += 1;
  c->DrawText(Caption(), text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace vcl
