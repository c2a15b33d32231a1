/*
 * Holds the state and message handling common to controls and keeps an optional Qt widget in step
 * with it. A typical setter stores a new value and sends a CM_ message through Perform and
 * WindowProc to WndProc, which calls the matching ...Changed method to update the widget. Without
 * a widget that step does nothing, and InitializeWidget pushes the stored state later. Mouse input
 * arrives as WM_ messages, from which WndProc derives capture, clicks, drags and pop-up menus;
 * DefaultHandler takes what remains. The free functions deal with mouse capture, form lookup and
 * hotkeys in captions.
 */
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "CanvasTarget.h"
#include "WidgetPeer.h"
#include "WindowTable.h"
#include "rtl/Strings.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(TMenuBase, TComponent)
RTL_DEFINE_CLASS(TControl, TComponent)

Qt::CursorShape ToQtCursor(TCursor Cursor) {
  switch (Cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    // crDefault and unlisted cursors end up as the arrow; CursorChanged handles crDefault before
    // it gets here.
    default:
      return Qt::ArrowCursor;
  }
}

namespace {

// The widget of controls without a window of their own: transparent, painted through WM_PAINT.
class TGraphicWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {
  font_->OnChange = [this](TObject*) { FontChangedHandler(); };
  // Perform sends messages through WindowProc, so code that replaces it sees them before WndProc
  // does.
  WindowProc = [this](TMessage& Message) { WndProc(Message); };
}

TControl::~TControl() {
  // Capture, hint and drag each refer to the control by pointer from outside, so they are released
  // before the object goes.
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  if (Application()->HintControl() == this) Application()->HideHint();
  if (Dragging()) EndDrag(false);
  if (parent_) parent_->RemoveControl(this);
  peer_.reset();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The menu may be freed before the control. SetPopupMenu asks for this notice so that no pointer
  // to a freed menu is left.
  if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

// ---- Parent and bounds -------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  if (AParent == this) throw rtl::Exception("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A fixed size takes hold once there is one: the first width is accepted, and after a width of
  // 50 a request for 80 still gives 50.
  if (controlStyle_.Contains(csFixedWidth) && width_ > 0) AWidth = width_;
  if (controlStyle_.Contains(csFixedHeight) && height_ > 0) AHeight = height_;
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // Unchanged bounds stop here, so a layout that sets the same bounds again causes no further
  // layout or OnResize.
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  bool resized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  // The fields are complete before the widget, the parent's layout and finally OnResize learn of
  // the change.
  BoundsChanged();
  RequestAlign();
  if (resized) Resize();
}

// The way back from SetBounds: the widget has already moved, so only the fields follow and
// BoundsChanged is not called. A pure move sends no message; a new size realigns the children,
// then sends WM_SIZE and raises OnResize.
void TControl::UpdateBoundsFromWidget(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  bool resized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  if (resized) {
    if (auto* win = dynamic_cast<TWinControl*>(this)) win->Realign();
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    Resize();
  }
}

void TControl::BoundsChanged() { MirrorGeometry(); }

void TControl::MirrorGeometry() {
  if (!peer_ || !peer_->Widget()) return;
  // The guard marks the change as the control's own while Qt reports the new geometry.
  TWidgetUpdate guard(peer_.get());
  QWidget* w = peer_->Widget();
  // A top-level window is kept at least 1 by 1, while a child may have a size of zero.
  if (w->isWindow())
    w->setGeometry(left_, top_, std::max(1, width_), std::max(1, height_));
  else
    w->setGeometry(left_, top_, width_, height_);
}

TRect TControl::ClientRect() const { return {0, 0, width_, height_}; }

// Keeps the frame's share: with a width of 200 and a client width of 190, asking for 300 sets 200
// - 190 + 300 = 310.
void TControl::SetClientWidth(int Value) { SetWidth(width_ - ClientWidth() + Value); }

void TControl::SetClientHeight(int Value) { SetHeight(height_ - ClientHeight() + Value); }

// With a widget Qt gives the screen position. Without one the offsets are added up along the
// parents: a parent origin of (100, 50) and a control at (10, 5) give (110, 55).
TPoint TControl::ClientOrigin() const {
  if (peer_ && peer_->Widget()) {
    QPoint p = peer_->ClientWidget()->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
  }
  if (!parent_) return {left_, top_};
  TPoint p = parent_->ClientOrigin();
  return {p.X + left_, p.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint o = ClientOrigin();
  return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint o = ClientOrigin();
  return {P.X - o.X, P.Y - o.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (align_ == Value) return;
  TAlign old = align_;
  align_ = Value;
  // Leaving an alignment keeps the last laid-out bounds; joining one asks for a layout.
  if (old != alNone || Value != alNone) RequestAlign();
}

void TControl::RequestAlign() {
  // An unaligned control does not disturb its parent's layout.
  if (parent_ && align_ != alNone) parent_->AlignControl(this);
}

// ---- Appearance --------------------------------------------------------------------------------

void TControl::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  if (align_ != alNone) RequestAlign();
}

void TControl::Show() { SetVisible(true); }

// Each parent up the chain must be showing too; by this rule a control without a parent is not.
bool TControl::IsShowing() const { return visible_ && parent_ && parent_->IsShowing(); }

void TControl::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const std::string& Value) {
  if (text_ == Value) return;
  text_ = Value;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetHint(const std::string& Value) {
  if (hint_ == Value) return;
  hint_ = Value;
  HintChanged();
}

void TControl::SetShowHint(bool Value) {
  showHint_ = Value;
  // A value set directly ends following the parent.
  parentShowHint_ = false;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  if (Value && parent_) showHint_ = parent_->ShowHint();
  parentShowHint_ = Value;
}

void TControl::SetParentFont(bool Value) {
  parentFont_ = Value;
  if (Value && parent_) ParentFontChanged();
}

void TControl::SetColor(TColor Value) {
  // Cleared before the comparison, so setting even the present colour detaches the control from
  // its parent's.
  parentColor_ = false;
  if (color_ == Value) return;
  color_ = Value;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  parentColor_ = Value;
  if (Value && parent_) ParentColorChanged();
}

void TControl::SetCursor(TCursor Value) {
  if (cursor_ == Value) return;
  cursor_ = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TMenuBase* Value) {
  if (popupMenu_ == Value) return;
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = Value;
  if (popupMenu_) popupMenu_->FreeNotification(this);
}

void TControl::FontChangedHandler() {
  // A font change made by the program ends following the parent; one copied from the parent by
  // ParentFontChanged does not.
  if (!settingFontFromParent_) parentFont_ = false;
  Perform(CM_FONTCHANGED);
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // Assigning the font raises its OnChange, and the flag tells FontChangedHandler where the change
  // came from.
  settingFontFromParent_ = true;
  font_->Assign(parent_->Font());
  settingFontFromParent_ = false;
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_) return;
  if (color_ == parent_->Color()) return;
  // Set directly, since SetColor would switch parentColor_ off.
  color_ = parent_->Color();
  Perform(CM_COLORCHANGED);
}

void TControl::TextChanged() {}
void TControl::HintChanged() {}

void TControl::FontChanged() {
  if (!peer_ || !peer_->Widget()) return;
  TWidgetUpdate guard(peer_.get());
  QWidget* w = peer_->Widget();
  w->setFont(ToQFont(*font_));
  QPalette pal = w->palette();
  QColor c = ToQColor(font_->Color());
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::Text, c);
  pal.setColor(QPalette::ButtonText, c);
  // A disabled control writes its text in the system's grey, whatever its font's colour.
  const QColor gray = ToQColor(clGrayText);
  // The calls above, which name no group, set the colour for the disabled group too, so the grey
  // must come after them.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(QPalette::Disabled, role, gray);
  w->setPalette(pal);
}

void TControl::ColorChanged() {
  if (!peer_ || !peer_->Widget()) return;
  TWidgetUpdate guard(peer_.get());
  QWidget* w = peer_->Widget();
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ToQColor(color_));
  w->setPalette(pal);
  Invalidate();
}

void TControl::EnabledChanged() {
  if (!peer_ || !peer_->Widget()) return;
  TWidgetUpdate guard(peer_.get());
  peer_->Widget()->setEnabled(enabled_);
}

void TControl::VisibleChanged() {
  if (!peer_ || !peer_->Widget()) return;
  QWidget* w = peer_->Widget();
  if (w->isWindow()) return;  // windows show through their own Show
  TWidgetUpdate guard(peer_.get());
  w->setVisible(visible_);
}

void TControl::CursorChanged() {
  if (!peer_ || !peer_->Widget()) return;
  // Unsetting lets the widget show its parent's cursor instead of a fixed arrow.
  if (cursor_ == crDefault)
    peer_->Widget()->unsetCursor();
  else
    peer_->Widget()->setCursor(ToQtCursor(cursor_));
}

// ---- Messages ----------------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The message is handled before Perform returns; the result stays 0 unless a handler sets it.
  TMessage m{Msg, WParam, LParam, 0};
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

LRESULT TControl::PerformQuiet(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A count rather than a flag, so quiet calls can nest. The local object lowers it again even
  // when a handler throws.
  ++quiet_;
  struct TRestore {
    int& q;
    ~TRestore() { --q; }
  } restore{quiet_};
  return Perform(Msg, WParam, LParam);
}

namespace {

TShiftState MouseShift(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  // The key flags in WParam have no bit for Alt, so it is read from the keyboard; a negative state
  // means the key is down.
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

}  // namespace

void TControl::WndProc(TMessage& Message) {
  // Used only by the mouse and context-menu cases; in other messages LParam is no position.
  int x = GetXLParam(Message.LParam), y = GetYLParam(Message.LParam);
  switch (Message.Msg) {
    case CM_TEXTCHANGED:
      TextChanged();
      return;
    case CM_FONTCHANGED:
      FontChanged();
      return;
    case CM_COLORCHANGED:
      ColorChanged();
      return;
    case CM_ENABLEDCHANGED:
      EnabledChanged();
      return;
    case CM_VISIBLECHANGED:
      VisibleChanged();
      return;
    case CM_CURSORCHANGED:
      CursorChanged();
      return;
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      return;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      return;
    case CM_SHOWHINTCHANGED:
    case CM_MOUSEENTER:
    case CM_HINTSHOW:
      return;
    case CM_MOUSELEAVE:
      // A hint for this control goes when the mouse leaves it.
      if (Application()->HintControl() == this) Application()->HideHint();
      return;
    case CM_HITTEST:
      // The whole control counts as hit unless a descendant answers otherwise.
      Message.Result = 1;
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      UINT m = Message.Msg;
      TMouseButton b = (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK)   ? mbRight
                       : (m == WM_MBUTTONDOWN || m == WM_MBUTTONDBLCLK) ? mbMiddle
                                                                        : mbLeft;
      bool dbl = m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
      TShiftState shift = MouseShift(Message.WParam);
      if (dbl) shift.Include(ssDouble);
      if (b == mbLeft && controlStyle_.Contains(csCaptureMouse)) SetCaptureControl(this);
      // Remembers that the press began here; the release completes the click. A double click sets
      // it too, so its release raises Click after DblClick.
      if (b == mbLeft && controlStyle_.Contains(csClickEvents)) controlState_.Include(csClicked);
      if (dbl && b == mbLeft && controlStyle_.Contains(csDoubleClicks)) DblClick();
      // The widget gets the press before the OnMouseDown handler does.
      DefaultHandler(Message);
      MouseDown(b, shift, x, y);
      // Automatic dragging starts after MouseDown, and not on a double click or while a drag is
      // already running.
      if (b == mbLeft && !dbl && dragMode_ == dmAutomatic && !Dragging()) BeginDrag(false);
      return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      UINT m = Message.Msg;
      TMouseButton b = m == WM_RBUTTONUP ? mbRight : m == WM_MBUTTONUP ? mbMiddle : mbLeft;
      DefaultHandler(Message);
      // A drag ends where the button is released, before any click is considered.
      if (b == mbLeft && DragControl() == this) {
        DragDropAt(ClientToScreen({x, y}));
      }
      // Capture is given up before Click runs, so a handler does not start with the mouse still
      // held.
      if (b == mbLeft && GetCaptureControl() == this) SetCaptureControl(nullptr);
      if (b == mbLeft && controlState_.Contains(csClicked)) {
        // Cleared even when the release falls outside, where no Click follows: on a 75 by 25
        // control, letting go at (80, 10) gives only MouseUp.
        controlState_.Exclude(csClicked);
        if (ClientRect().Contains({x, y})) Click();
      }
      MouseUp(b, MouseShift(Message.WParam), x, y);
      return;
    }
    case WM_MOUSEMOVE:
      if (DragControl() == this) DragMoveTo(ClientToScreen({x, y}));
      DefaultHandler(Message);
      MouseMove(MouseShift(Message.WParam), x, y);
      return;
    case WM_CONTEXTMENU: {
      TPoint screen{x, y};
      // A position of (-1, -1) means the menu was asked for by keyboard. The handler then gets
      // (-1, -1), and the control's own menu opens at its top left corner.
      bool invalid = x == -1 && y == -1;
      TPoint local = invalid ? TPoint{-1, -1} : ScreenToClient(screen);
      bool handled = false;
      // The handler comes first, then the control's own menu, then the parents, and the default
      // last. A nonzero Result ends the search.
      DoContextPopup(local, handled);
      if (handled) {
        Message.Result = 1;
        return;
      }
      if (popupMenu_) {
        if (invalid) screen = ClientToScreen({0, 0});
        popupMenu_->SetPopupComponent(this);
        popupMenu_->Popup(screen.X, screen.Y);
        Message.Result = 1;
        return;
      }
      // Not handled here: the parent may have a pop-up menu.
      if (parent_) {
        // LParam holds screen coordinates, so it can go to the parent unchanged.
        Message.Result = parent_->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
        if (Message.Result) return;
      }
      DefaultHandler(Message);
      return;
    }
    default:
      DefaultHandler(Message);
      return;
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  // When the peer delivers the message to the widget, the cases below are skipped.
  if (peer_ && peer_->DeliverPending(Message)) return;
  switch (Message.Msg) {
    case WM_SETREDRAW:
      // Painting resumes with the next invalidation (Qt invalidates the whole widget itself).
      if (peer_ && peer_->Widget()) peer_->Widget()->setUpdatesEnabled(Message.WParam != 0);
      break;
    case WM_SETTEXT:
      // A null pointer is taken as empty text.
      SetText(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
      Message.Result = 1;
      break;
    case WM_GETTEXTLENGTH:
      // Counts bytes without the closing zero, so a buffer for WM_GETTEXT needs one more.
      Message.Result = static_cast<LRESULT>(text_.size());
      break;
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<char*>(Message.LParam);
      std::size_t size = Message.WParam;
      if (!buf || size == 0) break;
      // Leaves room for the closing zero: with a buffer of 4, "hello" is copied as "hel" and the
      // result is 3.
      std::size_t n = std::min(size - 1, text_.size());
      text_.copy(buf, n);
      buf[n] = '\0';
      Message.Result = static_cast<LRESULT>(n);
      break;
    }
    default:
      break;
  }
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

// ---- Painting and z-order ----------------------------------------------------------------------

void TControl::Invalidate() {
  if (peer_ && peer_->Widget()) peer_->Widget()->update();
}

// Paints before returning, whereas Invalidate only queues a paint for later.
void TControl::Update() {
  if (peer_ && peer_->Widget()) peer_->Widget()->repaint();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (parent_) {
    // The order of controls_ is the z-order, with the frontmost control last. The layout is asked
    // for again because an aligned control has changed its place in that list.
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
    if (align_ != alNone) RequestAlign();
  }
  if (peer_ && peer_->Widget()) RaiseWidget(peer_->Widget());
}

void TControl::SendToBack() {
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.insert(v.begin(), this);
    if (align_ != alNone) RequestAlign();
  }
  if (peer_ && peer_->Widget()) peer_->Widget()->lower();
}

void TControl::PaintTo(TCanvas* Canvas, int X, int Y) {
  if (!Canvas) return;
  if (auto* win = dynamic_cast<TWinControl*>(this)) {
    win->HandleNeeded();
  } else {
    // A control without its own window can have a widget only once its parent has one, so the
    // parent goes first.
    if (parent_) parent_->HandleNeeded();
    WidgetNeeded();
  }
  if (!peer_ || !peer_->Widget() || !Canvas->Target()) return;
  QWidget* w = peer_->Widget();
  // Applies style and font now, since a widget that was never shown may not have them yet.
  w->ensurePolished();
  TCanvasTarget* target = Canvas->Target();
  QPainter* p = target->ActivePainter();
  std::optional<QPainter> own;
  // Qt allows one active painter per device, so a running one is reused. Otherwise a painter is
  // made here and ends with the method.
  if (!p) {
    own.emplace(target->Device());
    p = &*own;
  }
  w->render(p, QPoint(X, Y), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
}

// ---- Widget ------------------------------------------------------------------------------------

bool TControl::CanHaveWidget() const { return parent_ && parent_->WidgetAllocated(); }

void TControl::WidgetNeeded() {
  if (peer_ || !CanHaveWidget()) return;
  MakeWidget();
}

void TControl::MakeWidget() {
  if (peer_) return;
  QWidget* parentWidget = nullptr;
  if (parent_) {
    // Creating the parent's widget can create its children's widgets, this one included, hence the
    // second check of peer_.
    parent_->HandleNeeded();
    if (peer_) return;  // the parent made it meanwhile
    parentWidget = parent_->Peer() ? parent_->Peer()->ClientWidget() : nullptr;
  } else if (auto* win = dynamic_cast<TWinControl*>(this); win && win->ParentWindow()) {
    // A window without a parent control may still sit inside another window given by its handle.
    if (TWinControl* host = FindControl(win->ParentWindow()); host && host->Peer())
      parentWidget = host->Peer()->ClientWidget();
  }
  auto peer = std::make_unique<TWidgetPeer>(this, parentWidget);
  controlState_.Include(csCreating);
  CreateWidget(*peer);
  // peer_ is set only after CreateWidget has succeeded, and before InitializeWidget, whose mirror
  // methods do nothing without it.
  peer_ = std::move(peer);
  InitializeWidget();
  controlState_.Exclude(csCreating);
}

void TControl::CreateWidget(TWidgetPeer& Peer) {
  auto* w = new TGraphicWidget(Peer.ParentWidget());
  // Without tracking, Qt reports moves only while a button is held, and MouseMove would miss the
  // rest.
  w->setMouseTracking(true);
  Peer.Attach(w);
}

void TControl::InitializeWidget() {
  QWidget* w = peer_->Widget();
  if (!w) return;
  MirrorGeometry();
  FontChanged();
  // Controls that are neither opaque nor windowed get no background colour, so what lies behind
  // them shows through.
  if (controlStyle_.Contains(csOpaque) || dynamic_cast<TWinControl*>(this)) ColorChanged();
  EnabledChanged();
  CursorChanged();
  // Called directly, because SetText would return early on unchanged text and the new widget would
  // stay blank.
  TextChanged();
  if (!w->isWindow()) {
    TWidgetUpdate guard(peer_.get());
    w->setVisible(visible_);
  }
}

void TControl::DestroyWidget() { peer_.reset(); }

// ---- Free functions ----------------------------------------------------------------------------

namespace {
// One capture for the whole program, held without ownership; the control's destructor clears it.
TControl* captureControl = nullptr;
}

TControl* GetCaptureControl() { return captureControl; }

void SetCaptureControl(TControl* Control) { captureControl = Control; }

// Climbs to the topmost parent and gives null if that is not a form. A form without a parent gives
// itself.
TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  return c ? dynamic_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

// Drops single ampersands and turns a double one into a literal one: "&Save && Exit" becomes "Save
// & Exit". An ampersand at the very end is dropped too.
std::string StripHotkey(const std::string& Caption) {
  std::string out;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += Caption[i];
  }
  return out;
}

bool IsAccel(char32_t Key, const std::string& Caption) {
  // The bound guarantees a character after the ampersand, and an empty caption skips the loop.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    rtl::TUtf8Char c = rtl::DecodeUtf8(Caption, i + 1);
    // The first single ampersand decides, whatever follows: "&Save && &Exit" answers to S but not
    // to E. The whole UTF-8 character is compared without regard to case, so "&Öffnen" matches ö
    // as well.
    return rtl::UnicodeUpper(c.code) == rtl::UnicodeUpper(Key);
  }
  return false;
}

// The handle is checked before it is followed, so one that IsWindow rejects gives null.
TWinControl* FindControl(HWND Wnd) { return IsWindow(Wnd) ? Wnd->Control : nullptr; }

}  // namespace vcl
