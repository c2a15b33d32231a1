#pragma once
// Helpers of the class library's own tests: user input sent through Qt, as a user would type and
// click, so messages arise from real Qt events.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <ostream>

#include "WidgetPeer.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

inline void PrintTo(const TRect& R, std::ostream* Os) {
  *Os << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
inline void PrintTo(const TPoint& P, std::ostream* Os) { *Os << "(" << P.X << ", " << P.Y << ")"; }

}  // namespace vcl

namespace vcl::test {

inline QWidget* WidgetOf(TControl* Control) {
  if (auto* w = dynamic_cast<TWinControl*>(Control))
    w->HandleNeeded();
  else
    Control->WidgetNeeded();
  return Control->Peer() ? Control->Peer()->Widget() : nullptr;
}

// The widget that receives keys for the control (its focus proxy or itself).
inline QWidget* KeyTarget(TControl* Control) {
  QWidget* w = WidgetOf(Control);
  return w && w->focusProxy() ? w->focusProxy() : w;
}

// Types one key into the control as Qt delivers it: a press (with text) and a release.
inline void TypeKey(TControl* Control, Qt::Key Key, const QString& Text = {},
                    Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QWidget* w = KeyTarget(Control);
  QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, Text);
  QApplication::sendEvent(w, &release);
}

inline void TypeText(TControl* Control, const QString& Text) {
  for (QChar c : Text) {
    Qt::Key key = c.isLetter() ? static_cast<Qt::Key>(Qt::Key_A + (c.toUpper().unicode() - 'A'))
                               : static_cast<Qt::Key>(c.unicode());
    TypeKey(Control, key, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

// A mouse press and release at a client position of the control.
inline void ClickAt(TControl* Control, int X, int Y, Qt::MouseButton Button = Qt::LeftButton) {
  QWidget* w = WidgetOf(Control);
  QPointF local(X, Y);
  QPointF global = w->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Button, Button, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Shows the form and lets Qt deliver what showing it causes (activation, painting).
inline void ShowAndSettle(TCustomForm* Form) {
  Form->Show();
  Application()->ProcessMessages();
}

}  // namespace vcl::test
