/*
 * Turns WM_PAINT into a call of a control's virtual Paint, for windowed and for graphic controls,
 * on a canvas the control owns. Each WndProc loads the control's font and colour into that canvas,
 * then PaintMessage binds it to the widget whose paint event is pending and runs Paint. Other
 * messages go on to the base class.
 */
#include <QPainter>
#include <QWidget>

#include "CanvasTarget.h"
#include "WidgetPeer.h"
#include "vcl/Controls.h"

namespace vcl {

RTL_DEFINE_CLASS(TCustomControl, TWinControl)
RTL_DEFINE_CLASS(TGraphicControl, TControl)

namespace {

// The widget of self-painting windowed controls: background by Qt, the rest by Paint.
class TCustomWidget : public QWidget {
 public:
  explicit TCustomWidget(QWidget* Parent) : QWidget(Parent) {
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// Paints through the canvas when a paint event is under way, else asks for one.
template <typename PaintFn>
void PaintMessage(TControl* Control, TCanvas* Canvas, PaintFn&& Paint) {
  TWidgetPeer* peer = Control->Peer();
  QWidget* target = peer ? peer->PendingPaint() : nullptr;
  // Qt lets a painter work on a widget only during its paint event, so without a pending one this
  // asks for a repaint and returns without calling Paint.
  if (!target) {
    Control->Repaint();
    return;
  }
  QPainter painter(target);
  // Declared after the painter and so destroyed before it: the binding must not outlive the
  // painter it points to.
  TPainterTarget bind(Canvas, &painter);
  Paint();
}

}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), canvas_(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

void TCustomControl::CreateWidget(TWidgetPeer& Peer) {
  Peer.Attach(new TCustomWidget(Peer.ParentWidget()));
}

void TCustomControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    canvas_->Font()->Assign(Font());
    canvas_->Brush()->SetColor(Color());
    PaintMessage(this, canvas_.get(), [this] { Paint(); });
    return;
  }
  TWinControl::WndProc(Message);
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), canvas_(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {}

void TGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    canvas_->Font()->Assign(Font());
    canvas_->Brush()->SetColor(Color());
    PaintMessage(this, canvas_.get(), [this] { Paint(); });
    return;
  }
  TControl::WndProc(Message);
}

}  // namespace vcl
