#pragma once
// Helpers of the list, tree, status bar, menu and showcase tests: a form with a widget, Qt input
// sent to a control's widgets, and the control rendered into a bitmap.

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

#include "WidgetPeer.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace vcl::testing {

// A form with its window made (not shown), sized for the controls under test.
inline std::unique_ptr<TForm> MakeForm(int Width = 400, int Height = 300) {
  auto form = std::make_unique<TForm>();
  form->SetBounds(10, 10, Width, Height);
  form->HandleNeeded();
  return form;
}

inline QWidget* WidgetOf(const TControl* Control) {
  return Control->Peer() ? Control->Peer()->Widget() : nullptr;
}

// A mouse button event at a position of Target (a control's widget or one of its inner widgets).
inline void SendMouse(QWidget* Target, QEvent::Type Type, QPoint Pos,
                      Qt::MouseButton Button = Qt::LeftButton,
                      Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  Qt::MouseButtons buttons =
      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
  QMouseEvent event(Type, QPointF(Pos), QPointF(Target->mapToGlobal(Pos)), Button, buttons,
                    Modifiers);
  QCoreApplication::sendEvent(Target, &event);
}

inline void Click(QWidget* Target, QPoint Pos, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  SendMouse(Target, QEvent::MouseButtonPress, Pos, Qt::LeftButton, Modifiers);
  SendMouse(Target, QEvent::MouseButtonRelease, Pos, Qt::LeftButton, Modifiers);
}

inline void SendWheel(QWidget* Target, QPoint Pos, int Delta) {
  QWheelEvent event(QPointF(Pos), QPointF(Target->mapToGlobal(Pos)), QPoint(), QPoint(0, Delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Target, &event);
}

// The control as it shows on the screen, in a bitmap of its own size.
inline std::unique_ptr<TBitmap> Render(TControl* Control) {
  auto bitmap = std::make_unique<TBitmap>(Control->Width(), Control->Height());
  bitmap->Canvas()->Brush()->SetColor(clFuchsia);
  bitmap->Canvas()->FillRect(Rect(0, 0, Control->Width(), Control->Height()));
  Control->PaintTo(bitmap->Canvas(), 0, 0);
  return bitmap;
}

inline TPoint Center(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

}  // namespace vcl::testing
