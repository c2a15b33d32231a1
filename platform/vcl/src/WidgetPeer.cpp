#include "WidgetPeer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "Keyboard.h"
#include "WindowTable.h"
#include "vcl/Forms.h"

namespace vcl {

void RaiseWidget(QWidget* Widget) {
  // The offscreen platform keeps no stacking order of windows (and says so on every call).
  if (Widget->isWindow() && QGuiApplication::platformName() == "offscreen") return;
  Widget->raise();
}

TWidgetPeer::TWidgetPeer(TControl* Control, QWidget* ParentWidget)
    : control_(Control), parentWidget_(ParentWidget) {
  Application();  // widgets need the Qt application
}

namespace {
int dispatchDepth = 0;  // event filters running now (a widget must not be deleted under them)
}

TWidgetPeer::~TWidgetPeer() {
  if (handle_) detail::ReleaseHandle(handle_);
  handle_ = nullptr;
  if (!widget_) return;
  QWidget* w = widget_.data();
  w->removeEventFilter(this);
  w->setProperty("vcl.peer", QVariant());
  for (QWidget* inner : w->findChildren<QWidget*>()) {
    if (PeerOfWidget(inner) == this) {
      inner->removeEventFilter(this);
      inner->setProperty("vcl.peer", QVariant());
    }
  }
  if (dispatchDepth > 0) {
    w->hide();
    w->deleteLater();
  } else {
    delete w;
  }
}

void TWidgetPeer::Attach(QWidget* Widget) {
  widget_ = Widget;
  Widget->setProperty("vcl.peer", QVariant::fromValue(static_cast<void*>(this)));
  Widget->installEventFilter(this);
  if (auto* win = dynamic_cast<TWinControl*>(control_)) handle_ = detail::AllocateHandle(win);
}

void TWidgetPeer::Watch(QWidget* Inner) {
  if (!Inner) return;
  Inner->setProperty("vcl.peer", QVariant::fromValue(static_cast<void*>(this)));
  Inner->installEventFilter(this);
}

void TWidgetPeer::TranslateScrollBars(QAbstractScrollArea* Area) {
  for (bool vertical : {true, false}) {
    QScrollBar* bar = vertical ? Area->verticalScrollBar() : Area->horizontalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
      if (Updating() || !handle_) return;
      WORD code;
      if (!ScrollCodeOfSliderAction(action, true, code)) return;
      int old = bar->value();
      QPointer<QScrollBar> guard(bar);
      bool passed = SendWithPending(vertical ? WM_VSCROLL : WM_HSCROLL,
                                    MakeWParam(code, bar->sliderPosition()), 0, bar, nullptr, true);
      if (!passed && guard) bar->setSliderPosition(old);
    });
  }
}

bool ScrollCodeOfSliderAction(int Action, bool ThumbHeld, WORD& Code) {
  switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd:
      Code = SB_LINEDOWN;
      return true;
    case QAbstractSlider::SliderSingleStepSub:
      Code = SB_LINEUP;
      return true;
    case QAbstractSlider::SliderPageStepAdd:
      Code = SB_PAGEDOWN;
      return true;
    case QAbstractSlider::SliderPageStepSub:
      Code = SB_PAGEUP;
      return true;
    case QAbstractSlider::SliderToMinimum:
      Code = SB_TOP;
      return true;
    case QAbstractSlider::SliderToMaximum:
      Code = SB_BOTTOM;
      return true;
    case QAbstractSlider::SliderMove:
      Code = ThumbHeld ? SB_THUMBTRACK : SB_THUMBPOSITION;
      return true;
    default:
      return false;
  }
}

TWidgetPeer* PeerOfWidget(QWidget* Widget) {
  for (QWidget* w = Widget; w; w = w->parentWidget()) {
    QVariant v = w->property("vcl.peer");
    if (v.isValid()) return static_cast<TWidgetPeer*>(v.value<void*>());
  }
  return nullptr;
}

void TWidgetPeer::SendUntranslated(QObject* Target, QEvent* Event) {
  if (!Target) return;
  pending_.push_back({WM_NULL, Target, Event, true, false, 0});
  std::size_t mark = pending_.size();
  QCoreApplication::sendEvent(Target, Event);
  if (pending_.size() >= mark) pending_.erase(pending_.begin() + static_cast<long>(mark - 1));
}

QWidget* TWidgetPeer::PendingPaint() const {
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
    if (it->Msg == WM_PAINT && !it->ReachedDefault) return qobject_cast<QWidget*>(it->Target);
  return nullptr;
}

bool TWidgetPeer::DeliverPending(const TMessage& Message) {
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    if (it->Msg != Message.Msg || it->ReachedDefault) continue;
    it->ReachedDefault = true;
    it->WParam = Message.WParam;
    // Keys are delivered after the character stage, by the translation itself.
    if (it->Deferred) return true;
    QObject* target = it->Target;
    QEvent* event = it->Event;
    SendUntranslated(target, event);
    return true;
  }
  return false;
}

bool TWidgetPeer::SendWithPending(UINT Msg, WPARAM WParam, LPARAM LParam, QObject* Target,
                                  QEvent* Event, bool Deferred, WPARAM* FinalWParam) {
  pending_.push_back({Msg, Target, Event, false, Deferred, WParam});
  std::size_t index = pending_.size() - 1;
  QPointer<TWidgetPeer> self(this);
  if (handle_) {
    detail::SendFromEvent(handle_, Msg, WParam, LParam);
  } else {
    TControl* c = control_;
    GuardedCall(c, [&] { c->Perform(Msg, WParam, LParam); });
  }
  if (!self) return false;  // the control went away while handling the message
  TPending rec = pending_[index];
  pending_.resize(index);
  if (FinalWParam) *FinalWParam = rec.WParam;
  return rec.ReachedDefault;
}

namespace {

LPARAM PosParam(QPoint p) { return MakeLParam(p.x(), p.y()); }

WPARAM MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  WPARAM w = 0;
  if (b & Qt::LeftButton) w |= MK_LBUTTON;
  if (b & Qt::RightButton) w |= MK_RBUTTON;
  if (b & Qt::MiddleButton) w |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) w |= MK_SHIFT;
  if (m & Qt::ControlModifier) w |= MK_CONTROL;
  return w;
}

}  // namespace

bool TWidgetPeer::TranslateKey(QObject* Target, QEvent* Event) {
  auto* ke = static_cast<QKeyEvent*>(Event);
  bool press = Event->type() == QEvent::KeyPress;
  WORD vk = detail::VirtualKeyOf(*ke);
  detail::NoteModifiers(ke->modifiers());
  if (vk) {
    if (press)
      detail::NoteKeyDown(vk);
    else if (!ke->isAutoRepeat())
      detail::NoteKeyUp(vk);
  }
  if (!handle_) return false;
  LPARAM keyData = 1 | ((ke->modifiers() & Qt::AltModifier) ? 0x20000000 : 0) |
                   (press ? 0 : static_cast<LPARAM>(0xC0000000u));
  QPointer<TWidgetPeer> self(this);
  HWND h = handle_;
  if (!press) {
    if (!vk) return false;
    SendWithPending(WM_KEYUP, vk, keyData, Target, Event, false);
    return true;
  }
  if (vk) {
    // The class library sees the key first (short-cuts, dialog keys, subclassing hooks).
    if (detail::SendFromEvent(h, CN_KEYDOWN, vk, keyData) != 0) return true;
    if (!self || !IsWindow(h)) return true;
    WPARAM finalKey = vk;
    if (!SendWithPending(WM_KEYDOWN, vk, keyData, Target, Event, true, &finalKey)) return true;
    if (!self) return true;
    if (finalKey != vk) {
      // A handler changed the key: the widget gets the new key instead.
      TShiftState shift = detail::ShiftStateOf(ke->modifiers());
      QKeyEvent other(QEvent::KeyPress, detail::QtKeyOf(static_cast<WORD>(finalKey)),
                      ke->modifiers(), detail::TextOf(static_cast<WORD>(finalKey), shift));
      SendUntranslated(Target, &other);
      return true;
    }
  }
  QString text = ke->text();
  if (!text.isEmpty()) {
    char32_t ch = text.toUcs4().value(0);
    if (detail::SendFromEvent(h, CN_CHAR, ch, keyData) != 0) return true;
    if (!self || !IsWindow(h)) return true;
    WPARAM finalChar = ch;
    if (!SendWithPending(WM_CHAR, ch, keyData, Target, Event, true, &finalChar)) return true;
    if (!self) return true;
    if (finalChar != ch) {
      if (finalChar == 0) return true;
      char32_t c = static_cast<char32_t>(finalChar);
      QKeyEvent other(QEvent::KeyPress, ke->key(), ke->modifiers(), QString::fromUcs4(&c, 1));
      SendUntranslated(Target, &other);
      return true;
    }
  } else if (!vk) {
    return false;  // nothing the class library knows about
  }
  SendUntranslated(Target, Event);
  return true;
}

bool TWidgetPeer::TranslateMouse(QObject* Target, QEvent* Event) {
  auto* me = static_cast<QMouseEvent*>(Event);
  QWidget* w = widget_;
  QPoint pos = w->mapFromGlobal(me->globalPosition().toPoint());
  // Coordinates are relative to the control's client area.
  if (auto* form = dynamic_cast<TCustomForm*>(control_); form && client_)
    pos = client_->mapFromGlobal(me->globalPosition().toPoint());
  UINT msg = 0;
  Qt::MouseButton b = me->button();
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
      msg = b == Qt::RightButton    ? WM_RBUTTONDOWN
            : b == Qt::MiddleButton ? WM_MBUTTONDOWN
                                    : WM_LBUTTONDOWN;
      break;
    case QEvent::MouseButtonRelease:
      msg = b == Qt::RightButton    ? WM_RBUTTONUP
            : b == Qt::MiddleButton ? WM_MBUTTONUP
                                    : WM_LBUTTONUP;
      break;
    case QEvent::MouseButtonDblClick:
      msg = b == Qt::RightButton    ? WM_RBUTTONDBLCLK
            : b == Qt::MiddleButton ? WM_MBUTTONDBLCLK
                                    : WM_LBUTTONDBLCLK;
      break;
    default:
      msg = WM_MOUSEMOVE;
      break;
  }
  Qt::MouseButtons buttons = me->buttons();
  if (Event->type() == QEvent::MouseButtonRelease) buttons |= b;  // the key flags of the release
  WPARAM keys = MouseKeys(Event->type() == QEvent::MouseButtonRelease ? me->buttons() : buttons,
                          me->modifiers());
  SendWithPending(msg, keys, PosParam(pos), Target, Event, false);
  return true;
}

bool TWidgetPeer::eventFilter(QObject* Watched, QEvent* Event) {
  for (const TPending& p : pending_)
    if (p.Event == Event && (p.Msg == WM_NULL || p.ReachedDefault)) return false;
  ++dispatchDepth;
  struct TDepth {
    ~TDepth() { --dispatchDepth; }
  } depth;
  return Translate(Watched, Event);
}

bool TWidgetPeer::Translate(QObject* Watched, QEvent* Event) {
  bool isMain = Watched == widget_.data();
  switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return TranslateKey(Watched, Event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return TranslateMouse(Watched, Event);
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(Event);
      int delta = we->angleDelta().y() ? we->angleDelta().y() : we->angleDelta().x();
      QPoint g = we->globalPosition().toPoint();
      WPARAM w = MakeWParam(static_cast<int>(MouseKeys(we->buttons(), we->modifiers())), delta);
      SendWithPending(WM_MOUSEWHEEL, w, MakeLParam(g.x(), g.y()), Watched, Event, false);
      return true;
    }
    case QEvent::Paint: {
      // A form paints its client area; its frame (menu bar and all) paints as Qt does.
      if (isMain && client_ && client_ != widget_) return false;
      SendWithPending(WM_PAINT, 0, 0, Watched, Event, false);
      return true;
    }
    case QEvent::ContextMenu: {
      auto* ce = static_cast<QContextMenuEvent*>(Event);
      QPoint g = ce->globalPos();
      SendWithPending(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle_), MakeLParam(g.x(), g.y()),
                      Watched, Event, false);
      return true;
    }
    case QEvent::FocusIn:
      if (handle_) SendWithPending(WM_SETFOCUS, 0, 0, Watched, Event, false);
      return false;
    case QEvent::FocusOut:
      if (handle_) SendWithPending(WM_KILLFOCUS, 0, 0, Watched, Event, false);
      return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (isMain && widget_->isWindow() && handle_) {
        WORD state = Event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE;
        SendWithPending(WM_ACTIVATE, state, 0, Watched, Event, false);
      }
      return false;
    case QEvent::Enter:
      if (isMain) GuardedCall(control_, [&] { control_->Perform(CM_MOUSEENTER); });
      return false;
    case QEvent::Leave:
      if (isMain) GuardedCall(control_, [&] { control_->Perform(CM_MOUSELEAVE); });
      return false;
    case QEvent::ToolTip: {
      auto* he = static_cast<QHelpEvent*>(Event);
      QPoint g = he->globalPos();
      GuardedCall(control_, [&] { Application()->ActivateHint({g.x(), g.y()}); });
      return true;
    }
    case QEvent::Close:
      if (isMain && handle_) {
        // The class library decides (OnCloseQuery, OnClose); the window itself never closes.
        Event->ignore();
        detail::SendFromEvent(handle_, WM_CLOSE);
        return true;
      }
      return false;
    case QEvent::Resize:
    case QEvent::Move:
      if (isMain && widget_->isWindow()) {
        QRect g = widget_->geometry();
        TControl* c = control_;
        GuardedCall(c, [&] { c->UpdateBoundsFromWidget(g.x(), g.y(), g.width(), g.height()); });
      }
      return false;
    default:
      return false;
  }
}

}  // namespace vcl
