// The robot's mouse and keys: Qt input events, delivered as the window system delivers them.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "Keyboard.h"
#include "WidgetPeer.h"
#include "vcl/Robot.h"

namespace vcl {

namespace {

// Throws where there is no widget, so callers use the result without a null check.
QWidget* WindowOf(const TControl& Control) {
  QWidget* w = Control.Peer() ? Control.Peer()->Widget() : nullptr;
  if (!w) throw ERobotFailure(Control.ClassName() + " \"" + Control.Name() + "\" has no window");
  return w;
}

// The innermost widget at the client position, and the position in its coordinates.
std::pair<QWidget*, QPoint> Target(const TControl& Control, TPoint ClientPos) {
  QWidget* w = WindowOf(Control);
  QPoint pos(ClientPos.X, ClientPos.Y);
  // The right and bottom edges are outside: in a widget of 100 by 20 the last valid position is
  // (99, 19).
  if (!w->rect().contains(pos))
    throw ERobotFailure("(" + std::to_string(ClientPos.X) + ", " + std::to_string(ClientPos.Y) +
                        ") lies outside " + Control.ClassName() + " \"" + Control.Name() + "\"");
  // sendEvent does no hit testing of its own, so the child under the point has to be found here.
  // Without one, the control's own widget receives the event.
  QWidget* inner = w->childAt(pos);
  if (!inner) return {w, pos};
  return {inner, inner->mapFrom(w, pos)};
}

Qt::MouseButton QtButton(TMouseButton Button) {
  switch (Button) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

// Button is the one that caused the event, Buttons those held once it has happened. Delivery is
// synchronous, so the handlers have run when this returns.
void SendMouse(TControl& Control, QEvent::Type Type, TPoint ClientPos, Qt::MouseButton Button,
               Qt::MouseButtons Buttons, TShiftState Shift) {
  // The target is looked up anew for each event: if a press moves or hides a child, the release
  // goes to whatever lies at the position by then.
  auto [widget, pos] = Target(Control, ClientPos);
  QMouseEvent event(Type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Button, Buttons,
                    detail::ModifiersOf(Shift));
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

void PressMouse(TControl& Control, TPoint ClientPos, TMouseButton Button, TShiftState Shift) {
  Qt::MouseButton b = QtButton(Button);
  // The button appears twice because a press counts its own button as held; a release reports
  // none.
  SendMouse(Control, QEvent::MouseButtonPress, ClientPos, b, b, Shift);
}

void ReleaseMouse(TControl& Control, TPoint ClientPos, TMouseButton Button, TShiftState Shift) {
  SendMouse(Control, QEvent::MouseButtonRelease, ClientPos, QtButton(Button), Qt::NoButton, Shift);
}

void MoveMouse(TControl& Control, TPoint ClientPos, TShiftState Shift) {
  // A move is caused by no button, so those being dragged with must come from Shift: ssLeft gives
  // a drag with the left button.
  Qt::MouseButtons held;
  if (Shift.Contains(ssLeft)) held |= Qt::LeftButton;
  if (Shift.Contains(ssRight)) held |= Qt::RightButton;
  if (Shift.Contains(ssMiddle)) held |= Qt::MiddleButton;
  SendMouse(Control, QEvent::MouseMove, ClientPos, Qt::NoButton, held, Shift);
}

void ClickAt(TControl& Control, TPoint ClientPos, TShiftState Shift) {
  PressMouse(Control, ClientPos, mbLeft, Shift);
  ReleaseMouse(Control, ClientPos, mbLeft, Shift);
}

void TurnWheel(TControl& Control, TPoint ClientPos, int Delta) {
  auto [widget, pos] = Target(Control, ClientPos);
  // Delta becomes the vertical angle in eighths of a degree, so 120 is one notch of a common wheel
  // (15 degrees). The pixel delta stays empty.
  QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, Delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &event);
}

// The events go straight to this control's widget, whichever widget has the focus. Key, modifiers
// and text are worked out once, so press and release agree.
void PressKey(TWinControl& Control, WORD Key, TShiftState Shift) {
  QWidget* w = WindowOf(Control);
  const int qtKey = detail::QtKeyOf(Key);
  const Qt::KeyboardModifiers modifiers = detail::ModifiersOf(Shift);
  const QString text = detail::TextOf(Key, Shift);
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  QCoreApplication::sendEvent(w, &release);
}

}  // namespace vcl
