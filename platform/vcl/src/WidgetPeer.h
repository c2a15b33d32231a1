#pragma once
// The Qt side of a control (private to the class library): the widget, its window handle, and the
// translation of Qt events into messages. See the top of vcl/Controls.h for how controls use it.

#include <QAbstractScrollArea>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "WindowTable.h"
#include "vcl/Controls.h"
#include "vcl/Windows.h"

namespace vcl {

class TWidgetPeer : public QObject {
  Q_OBJECT
 public:
  TWidgetPeer(TControl* Control, QWidget* ParentWidget);
  ~TWidgetPeer() override;  // deletes the widget and frees the window handle

  TControl* Control() const { return control_; }
  // Where the new widget goes: the parent's client widget, the ParentWindow's, or nullptr for a
  // top-level window.
  QWidget* ParentWidget() const { return parentWidget_; }

  // Takes the new widget (owned from now on), installs the event filter and, for windowed
  // controls, allocates the window handle.
  void Attach(QWidget* Widget);
  // Inner widgets that receive events of their own (a scroll area's viewport, a combo box's line
  // edit): their events are translated for this control too.
  void Watch(QWidget* Inner);
  // Scroll bar actions of the area become WM_VSCROLL / WM_HSCROLL messages (SB_ codes with the
  // new position); a window procedure that does not pass one on keeps the old position.
  void TranslateScrollBars(QAbstractScrollArea* Area);
  QWidget* Widget() const { return widget_; }
  template <typename W>
  W* As() const {
    return qobject_cast<W*>(widget_.data());
  }
  // Where child controls' widgets go (Widget() unless set: a form's area below its menu bar).
  QWidget* ClientWidget() const { return client_ ? client_.data() : widget_.data(); }
  void SetClientWidget(QWidget* Client) { client_ = Client; }
  HWND Handle() const { return handle_; }

  // True while the library writes to the widget (TWidgetUpdate): signal handlers ignore signals.
  bool Updating() const { return updating_ > 0; }

  // Called by DefaultHandler: if a Qt event is waiting for this message's default handling, the
  // event goes to the widget now and true is returned.
  bool DeliverPending(const TMessage& Message);
  // The widget a paint event is waiting for WM_PAINT on, or nullptr when no paint is under way.
  QWidget* PendingPaint() const;
  // Sends a Qt event to a widget of this peer without translating it into messages again.
  void SendUntranslated(QObject* Target, QEvent* Event);

  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  friend class TWidgetUpdate;
  // A Qt event waiting for its message to reach the default handling.
  struct TPending {
    UINT Msg;  // WM_NULL: an event being sent on untranslated
    QObject* Target;
    QEvent* Event;
    bool ReachedDefault;
    bool Deferred;  // keys: delivered by the translation after the character stage
    WPARAM WParam;  // as the default handling saw it (handlers may change keys)
  };
  bool Translate(QObject* Watched, QEvent* Event);
  bool TranslateKey(QObject* Target, QEvent* Event);
  bool TranslateMouse(QObject* Target, QEvent* Event);
  // Sends the message for a Qt event; true when it reached the default handling.
  bool SendWithPending(UINT Msg, WPARAM WParam, LPARAM LParam, QObject* Target, QEvent* Event,
                       bool Deferred, WPARAM* FinalWParam = nullptr);

  TControl* control_;
  QPointer<QWidget> parentWidget_;
  QPointer<QWidget> widget_;
  QPointer<QWidget> client_;
  HWND handle_ = nullptr;
  int updating_ = 0;
  int bypass_ = 0;
  std::vector<TPending> pending_;
};

// Marks library writes to the widget (no echo of the resulting signals as user actions).
class TWidgetUpdate {
 public:
  explicit TWidgetUpdate(TWidgetPeer* Peer) : peer_(Peer) {
    if (peer_) ++peer_->updating_;
  }
  ~TWidgetUpdate() {
    if (peer_) --peer_->updating_;
  }
  TWidgetUpdate(const TWidgetUpdate&) = delete;
  TWidgetUpdate& operator=(const TWidgetUpdate&) = delete;

 private:
  TWidgetPeer* peer_;
};

// The peer of a widget or of its nearest ancestor that has one.
// The scroll message code of a Qt slider action (SB_THUMBTRACK while the thumb is held, else
// SB_THUMBPOSITION for a move); false for actions without one.
bool ScrollCodeOfSliderAction(int Action, bool ThumbHeld, WORD& Code);

TWidgetPeer* PeerOfWidget(QWidget* Widget);

// Raises a widget to the top of its siblings (windows: of the screen), where the platform can.
void RaiseWidget(QWidget* Widget);

// Colour and font conversions for widgets.
QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);

}  // namespace vcl

namespace vcl {
// The Qt cursor of a cursor value (crDefault: the widget's own).
Qt::CursorShape ToQtCursor(TCursor Cursor);
}  // namespace vcl
