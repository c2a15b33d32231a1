/*
 * Implements windowed controls, which own child controls and a Qt widget held by a peer. A parent
 * keeps its children in controls_ (z-order, last on top) and the windowed ones also in tabList_
 * (tab order); InsertControl and RemoveControl keep both lists, the children's parent_ and their
 * widgets in step. Qt events arrive as messages in WndProc, which runs the key, mouse and focus
 * handlers and passes what they leave to DefaultHandler, where the peer hands a waiting event to
 * the widget. Layout requests meet in AlignControl, which a counter holds back while a layout is
 * running.
 */
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

#include "Keyboard.h"
#include "WidgetPeer.h"
#include "WindowTable.h"
#include "rtl/Strings.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

RTL_DEFINE_CLASS(TWinControl, TControl)

namespace {

// The plain widget of windowed containers (panels, group boxes' insides, forms' client areas).
class TContainerWidget : public QWidget {
 public:
  // The background fill paints the palette's Window colour, which ColorChanged sets; otherwise the
  // parent widget would show through. Mouse tracking makes Qt report moves while no button is
  // held.
  explicit TContainerWidget(QWidget* Parent) : QWidget(Parent) {
    setAutoFillBackground(true);
    setMouseTracking(true);
  }
};

}  // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  SetControlStyle(ControlStyle() + csAcceptsControls);
}

TWinControl::~TWinControl() {
  // Children go first, while this control is still whole (as the original does).
  while (!controls_.empty()) {
    // RemoveControl takes the child out of controls_, which is what ends this loop.
    // BeforeDestruction must run before delete and is skipped for a child whose destruction has
    // already begun.
    TControl* c = controls_.back();
    RemoveControl(c);
    if (!c->ComponentState().Contains(csDestroying)) c->BeforeDestruction();
    delete c;
  }
  DestroyWidget();
}

// ---- Handle ------------------------------------------------------------------------------------

HWND TWinControl::Handle() {
  // Asking for the handle makes the widget on first use; the result is nullptr if no peer came of
  // it. HandleAllocated tests without creating anything.
  if (!Peer()) MakeWidget();
  return Peer() ? Peer()->Handle() : nullptr;
}

bool TWinControl::HandleAllocated() const { return Peer() && Peer()->Handle(); }

void TWinControl::SetParentWindow(HWND Value) {
  if (parentWindow_ == Value) return;
  parentWindow_ = Value;
  // A Parent takes precedence: the value is then just stored, and CanHaveWidget looks at it only
  // when there is no Parent.
  if (Parent()) return;
  if (Peer()) {
    QWidget* w = Peer()->Widget();
    TWinControl* host = FindControl(Value);
    TWidgetUpdate guard(Peer());
    // Read before setParent, because Qt hides a widget when it gets a new parent.
    bool shown = w->isVisible();
    w->setParent(host && host->Peer() ? host->Peer()->ClientWidget() : nullptr,
                 host ? Qt::Widget : Qt::Window);
    MirrorGeometry();
    // A hosted control is shown if its Visible property says so, even if it was hidden before.
    // Without a host, it is shown again only if it was on screen.
    if (shown || (host && Visible())) w->setVisible(Visible());
  } else if (Value) {
    WidgetNeeded();
  }
}

bool TWinControl::CanHaveWidget() const {
  return TControl::CanHaveWidget() || (!Parent() && IsWindow(parentWindow_));
}

void TWinControl::CreateWidget(TWidgetPeer& Peer) {
  auto* w = new TContainerWidget(Peer.ParentWidget());
  Peer.Attach(w);
}

void TWinControl::InitializeWidget() {
  // The loop runs over a copy, so a change to controls_ while a child makes its widget does not
  // upset the iteration.
  TControl::InitializeWidget();
  // Children make their widgets in z-order, so later ones lie on top.
  for (TControl* c : std::vector<TControl*>(controls_)) c->WidgetNeeded();
}

void TWinControl::DestroyWidget() {
  // Children first: Qt deletes child widgets along with their parent, so they are given up before
  // this widget goes.
  for (TControl* c : controls_) c->DestroyWidget();
  TControl::DestroyWidget();
}

void TWinControl::RecreateWnd() {
  if (!Peer()) return;
  // Focus and a top-level window's visibility are lost with the old widget, so both are read
  // before DestroyWidget and put back after MakeWidget.
  const bool focused = Focused();
  const bool shownWindow = !Parent() && Peer()->Widget() && Peer()->Widget()->isVisible();
  DestroyWidget();
  MakeWidget();
  if (shownWindow && Peer() && Peer()->Widget()) Peer()->Widget()->setVisible(true);
  if (focused && CanFocus()) SetFocus();
}

// Unlike the Visible property, this needs the whole parent chain to agree. At its top, a control
// hosted in a ParentWindow asks that window, and a top-level one asks its own widget.
bool TWinControl::IsShowing() const {
  if (!Visible()) return false;
  if (Parent()) return Parent()->IsShowing();
  if (parentWindow_) return IsWindowVisible(parentWindow_);
  return Peer() && Peer()->Widget() && Peer()->Widget()->isVisible();
}

void TWinControl::Invalidate() {
  if (Peer() && Peer()->Widget()) {
    Peer()->Widget()->update();
    // findChildren searches recursively, so inner widgets such as a viewport and the child
    // controls' widgets are scheduled for painting too.
    for (QWidget* w : Peer()->Widget()->findChildren<QWidget*>()) w->update();
  }
}

void TWinControl::Update() {
  // repaint() paints at once, whereas the update() calls in Invalidate wait for the event loop.
  if (Peer() && Peer()->Widget()) Peer()->Widget()->repaint();
}

// ---- Children ----------------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw rtl::Exception("List index out of bounds (" + std::to_string(Index) + ")");
  return controls_[static_cast<std::size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  // Inserting a child into the parent it already has changes nothing, so its z-order and tab
  // position stay.
  if (!AControl || AControl->parent_ == this) return;
  if (AControl->parent_) AControl->parent_->RemoveControl(AControl);
  // ContainsControl counts the control itself, so this also refuses to make a control its own
  // parent.
  if (auto* win = dynamic_cast<TWinControl*>(AControl); win && win->ContainsControl(this))
    throw rtl::Exception("A control cannot have one of its children as its parent");
  controls_.push_back(AControl);
  // Set before the calls below, because the inherited font, colour and hint setting come from the
  // new parent. The child's widget follows only if this control already has one; otherwise
  // InitializeWidget sees to it later.
  AControl->parent_ = this;
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) tabList_.push_back(win);
  if (AControl->ParentFont()) AControl->ParentFontChanged();
  if (AControl->ParentColor()) AControl->ParentColorChanged();
  if (AControl->ParentShowHint()) AControl->showHint_ = ShowHint();
  if (WidgetAllocated()) AControl->WidgetNeeded();
  if (AControl->Align() != alNone) AlignControl(AControl);
  // The last argument tells the two uses apart: 1 after an insertion, 0 from RemoveControl, which
  // sends the message while the child is still in the list.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (!AControl || AControl->parent_ != this) return;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), win), tabList_.end());
    // The form must not keep an active control that is leaving, be it the removed control itself
    // or one nested inside it.
    if (TCustomForm* form = GetParentForm(this);
        form && form->ActiveControl() &&
        (form->ActiveControl() == win || win->ContainsControl(form->ActiveControl())))
      form->SetFocusedControl(nullptr);
  }
  AControl->DestroyWidget();
  controls_.erase(std::remove(controls_.begin(), controls_.end(), AControl), controls_.end());
  AControl->parent_ = nullptr;
  // Runs after the child has left controls_, so the space it occupied goes to the remaining
  // aligned children.
  if (AControl->Align() != alNone && !ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
  for (const TControl* c = AControl; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
  // Backwards, since the last child lies on top: where two children overlap, the upper one is
  // found. Pos is compared with BoundsRect, so it must be in this control's client coordinates.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    if (!c->Visible() || (!AllowDisabled && !c->Enabled())) continue;
    if (c->BoundsRect().Contains(Pos)) return c;
  }
  return nullptr;
}

TControl* TWinControl::FindChildControl(const std::string& ControlName) const {
  for (TControl* c : controls_)
    if (rtl::SameText(c->Name(), ControlName)) return c;
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  // The first child that sets a nonzero Result ends the round. The list is copied because a
  // handler may add or remove children.
  for (TControl* c : std::vector<TControl*>(controls_)) {
    c->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

// ---- Layout ------------------------------------------------------------------------------------

void TWinControl::DisableAlign() { ++alignLevel_; }

// Calls nest: after two DisableAlign calls the first EnableAlign leaves the level at 1 and nothing
// happens; the second brings it to 0 and runs one layout if a request came in meanwhile.
void TWinControl::EnableAlign() {
  if (alignLevel_ > 0) --alignLevel_;
  if (alignLevel_ == 0 && alignPending_) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (ComponentState().Contains(csDestroying)) return;
  if (alignLevel_ > 0) {
    alignPending_ = true;
    return;
  }
  // Raising the level turns requests caused by moving the children into a pending flag instead of
  // a nested layout.
  DisableAlign();
  TRect r = ClientRect();
  AdjustClientRect(r);
  AlignControls(AControl, r);
  // Requests made while laying out are answered by this layout.
  alignPending_ = false;
  EnableAlign();
}

// Leaves the rectangle alone; an override can shrink it before the children are placed.
void TWinControl::AdjustClientRect(TRect&) const {}

// Sides are served in the order top, bottom, left, right, client, and each docked control shrinks
// Rect for those after it. In an area of 200 by 100, an alTop control 20 high gets (0, 0, 200, 20)
// as left, top, width and height, an alLeft one 50 wide then gets (0, 20, 50, 80), and an alClient
// one gets the rest, (50, 20, 150, 80).
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // True when c1 belongs nearer to the docking edge than c2. For bottom and right the far edges
  // are compared, so the lowest or rightmost control is placed first, and >= puts c1 ahead on a
  // tie.
  auto insertBefore = [](TControl* c1, TControl* c2, TAlign a) {
    switch (a) {
      case alTop:
        return c1->Top() < c2->Top();
      case alBottom:
        return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
      case alLeft:
        return c1->Left() < c2->Left();
      case alRight:
        return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
      default:
        return false;
    }
  };
  auto doPosition = [&Rect](TControl* c, TAlign a) {
    // A control docked left or right keeps its width, one docked top or bottom its height; the
    // other size comes from Rect. Once Rect has gone negative, the control's own size is used
    // instead.
    int w = Rect.Right - Rect.Left;
    if (w < 0 || a == alLeft || a == alRight) w = c->Width();
    int h = Rect.Bottom - Rect.Top;
    if (h < 0 || a == alTop || a == alBottom) h = c->Height();
    int left = Rect.Left, top = Rect.Top;
    switch (a) {
      case alTop:
        Rect.Top += h;
        break;
      case alBottom:
        // The edge moves first because it becomes the control's top: Bottom 100 and height 20
        // place the control at 80.
        Rect.Bottom -= h;
        top = Rect.Bottom;
        break;
      case alLeft:
        Rect.Left += w;
        break;
      case alRight:
        Rect.Right -= w;
        left = Rect.Right;
        break;
      // alClient does not shrink Rect, so several such children get the same area and lie on top
      // of each other.
      default:
        break;
    }
    c->SetBounds(left, top, w, h);
  };
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    // The control that asked for the layout enters the list first. With alTop and alLeft others
    // pass it only when strictly nearer to the edge, so it wins a tie.
    if (AControl && AControl->Parent() == this && AControl->Visible() && AControl->Align() == a)
      list.push_back(AControl);
    for (TControl* c : controls_) {
      if (c == AControl || c->Align() != a || !c->Visible()) continue;
      std::size_t j = 0;
      while (j < list.size() && !insertBefore(c, list[j], a)) ++j;
      list.insert(list.begin() + static_cast<long>(j), c);
    }
    for (TControl* c : list) doPosition(c, a);
  }
}

void TWinControl::BoundsChanged() {
  TControl::BoundsChanged();
  Realign();
}

// ---- Fonts and colours reach the children ------------------------------------------------------

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_) c->Perform(CM_PARENTFONTCHANGED);
}

void TWinControl::ColorChanged() {
  if (Peer() && Peer()->Widget()) {
    TWidgetUpdate guard(Peer());
    QWidget* w = Peer()->Widget();
    QPalette pal = w->palette();
    // Window is the background of plain widgets, Base that of text fields and lists; setting both
    // serves either kind.
    pal.setColor(QPalette::Window, ToQColor(Color()));
    pal.setColor(QPalette::Base, ToQColor(Color()));
    w->setPalette(pal);
    w->update();
  }
  for (TControl* c : controls_) c->Perform(CM_PARENTCOLORCHANGED);
}

// ---- Focus -------------------------------------------------------------------------------------

void TWinControl::SetTabStop(bool Value) {
  if (tabStop_ == Value) return;
  tabStop_ = Value;
  Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  // Taken out first, so Value is a position among the others, with the end allowed. In the order
  // A, B, C, setting A to 5 leaves B, C, clamps the value to 2 and gives B, C, A.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  Value = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + Value, this);
}

// Depth first: a control is followed by its own descendants, so a container is passed through
// before its next sibling. Entries are appended; List is not cleared.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* c : tabList_) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

bool TWinControl::CanFocus() const {
  // Visible and enabled up to the form; the form itself may still be hidden (as on the original).
  TCustomForm* form = GetParentForm(this);
  for (const TControl* c = this; c && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return !form || form->Enabled();
}

bool TWinControl::Focused() const {
  if (!Peer() || !Peer()->Widget()) return false;
  QWidget* f = QApplication::focusWidget();
  // While the application has no focus widget, for instance because another program is active, the
  // widget its window remembers counts instead.
  if (!f) f = Peer()->Widget()->window()->focusWidget();
  // PeerOfWidget climbs from an inner widget, such as a combo box's line edit, to the control it
  // belongs to.
  return f && PeerOfWidget(f) == Peer();
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  // The form handles focus for the controls on it. The code below serves the form itself and
  // controls without a form.
  if (form && form != this) {
    form->FocusControl(this);
    return;
  }
  if (!CanFocus()) throw rtl::Exception("Cannot focus a disabled or invisible window");
  HandleNeeded();
  QWidget* w = Peer()->Widget();
  QWidget* target = w->focusProxy() ? w->focusProxy() : w;
  target->setFocus(Qt::OtherFocusReason);
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<std::size_t>(i)] == CurControl) start = i;
  // If CurControl is not in the list, the start is chosen so that the first step lands on an end:
  // with 4 entries, forward goes from 3 to 0 and backward from 0 to 3.
  if (start < 0) start = GoForward ? n - 1 : 0;
  int i = start;
  // Takes at most n steps round the ring. Coming back to CurControl means that no other control
  // qualifies, and the result is nullptr.
  for (int k = 0; k < n; ++k) {
    i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c == CurControl) break;
    if (CheckTabStop && !c->TabStop()) continue;
    if (CheckParent && c->Parent() != this) continue;
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Without the tab stop check the search is limited to direct children; with it, controls nested
  // deeper count too.
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
    next->SetFocus();
}

// ---- Messages ----------------------------------------------------------------------------------

void TWinControl::NotifyParentCommand(WORD NotifyCode) {
  // The parent's WndProc finds the sender through the handle in LParam and returns the message to
  // it as CN_COMMAND. A control without a Parent notifies its ParentWindow; with neither, nothing
  // is sent.
  HWND own = Handle();
  TWinControl* target = Parent();
  HWND to = target ? target->Handle() : parentWindow_;
  if (to)
    SendMessage(to, WM_COMMAND, MakeWParam(controlID_, NotifyCode), reinterpret_cast<LPARAM>(own));
}

// Returns true when the key is used up, which a handler signals by setting Key to 0. A form with
// KeyPreview sees the key before the control, and its changes to Key carry over. The form != this
// test keeps the form from calling itself without end. DoKeyUp and DoKeyPress follow the same
// pattern.
bool TWinControl::DoKeyDown(WORD& Key, TShiftState Shift) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() &&
      static_cast<TWinControl*>(form)->DoKeyDown(Key, Shift))
    return true;
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyDown(Key, Shift);
    if (Key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(WORD& Key, TShiftState Shift) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() &&
      static_cast<TWinControl*>(form)->DoKeyUp(Key, Shift))
    return true;
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyUp(Key, Shift);
    if (Key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(char32_t& Key) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() &&
      static_cast<TWinControl*>(form)->DoKeyPress(Key))
    return true;
  if (!ControlStyle().Contains(csNoStdEvents)) {
    KeyPress(Key);
    if (Key == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

namespace {

// Short-cuts of pop-up menus up the parent chain, then of the form (its menu).
bool IsMenuKey(TWinControl* Control, WORD Key, TShiftState Shift) {
  for (TControl* c = Control; c; c = c->Parent())
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(Key, Shift)) return true;
  if (TCustomForm* form = GetParentForm(Control); form && form->Menu())
    return form->Menu()->IsShortCut(Key, Shift);
  return false;
}

}  // namespace

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      WORD key = static_cast<WORD>(Message.WParam);
      TShiftState shift = KeyDataToShiftState(Message.LParam);
      // Reports the key as used; the early returns for a menu, a mnemonic or the form leave it so.
      // A key that gets past them resets it to 0.
      Message.Result = 1;
      if (IsMenuKey(this, key, shift)) return;
      TCustomForm* form = GetParentForm(this);
      // Alt plus a letter: the mnemonic of a control ("&x").
      if (form && shift.Contains(ssAlt) && key >= '0' && key <= 'Z' &&
          form->Perform(CM_DIALOGCHAR, key, Message.LParam) != 0)
        return;
      // The dialog code bit with which a control claims this key. 0 marks an ordinary key, which
      // skips the form's dialog handling.
      LRESULT mask = 0;
      switch (key) {
        case VK_TAB:
          mask = DLGC_WANTTAB;
          break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
          mask = DLGC_WANTARROWS;
          break;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL:
          mask = DLGC_WANTALLKEYS;
          break;
        default:
          break;
      }
      // The form is offered a navigation key only if the control does not claim it, through
      // CM_WANTSPECIALKEY or its dialog code. A control that answers WM_GETDLGCODE with
      // DLGC_WANTTAB thus keeps Tab for itself.
      if (mask && Perform(CM_WANTSPECIALKEY, key, Message.LParam) == 0 &&
          (Perform(WM_GETDLGCODE) & mask) == 0 && form &&
          form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0)
        return;
      Message.Result = 0;
      return;
    }
    case WM_GETDLGCODE:
      Message.Result = DialogCode();
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      WORD key = static_cast<WORD>(Message.WParam);
      if (DoKeyDown(key, KeyDataToShiftState(Message.LParam))) return;
      // A handler may have replaced the key, so the default handling must get the new value.
      Message.WParam = key;
      DefaultHandler(Message);
      return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(Message.WParam);
      if (DoKeyUp(key, KeyDataToShiftState(Message.LParam))) return;
      Message.WParam = key;
      DefaultHandler(Message);
      return;
    }
    case WM_CHAR: {
      char32_t ch = static_cast<char32_t>(Message.WParam);
      if (DoKeyPress(ch)) return;
      Message.WParam = ch;
      DefaultHandler(Message);
      return;
    }
    case WM_MOUSEWHEEL: {
      // The high word is a signed delta: 0xFF88 becomes -120. Without the 16-bit cast it would
      // read as 65416.
      int delta = static_cast<std::int16_t>(HiWord(Message.WParam));
      TShiftState shift;
      if (LoWord(Message.WParam) & MK_SHIFT) shift.Include(ssShift);
      if (LoWord(Message.WParam) & MK_CONTROL) shift.Include(ssCtrl);
      TPoint pos{GetXLParam(Message.LParam), GetYLParam(Message.LParam)};
      if (DoMouseWheel(shift, delta, pos)) {
        Message.Result = 1;
        return;
      }
      DefaultHandler(Message);
      return;
    }
    case WM_SETFOCUS:
      // Keeps the form's record right when the focus change came from Qt, such as after a mouse
      // click, and not through SetFocus.
      if (TCustomForm* form = GetParentForm(this); form && form != this)
        form->SetFocusedControl(this);
      DefaultHandler(Message);
      return;
    case WM_COMMAND:
      if (Message.LParam) {
        // A command that carries a window handle goes back to the control that caused it, so a
        // control can handle its own notifications. One that names this very control takes the
        // default path instead.
        if (TWinControl* c = FindControl(reinterpret_cast<HWND>(Message.LParam)); c && c != this) {
          Message.Result = c->Perform(CN_COMMAND, Message.WParam, Message.LParam);
          return;
        }
      }
      DefaultHandler(Message);
      return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      // Windowed children broadcast in their turn, so the message travels down the tree until a
      // control sets a nonzero Result.
      Broadcast(Message);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    default:
      TControl::WndProc(Message);
      return;
  }
}

namespace {

// The widget may be the scroll area or merely contain one; in the second case the first one found
// among its descendants is used.
QAbstractScrollArea* ScrollAreaOf(QWidget* W) {
  if (auto* a = qobject_cast<QAbstractScrollArea*>(W)) return a;
  return W ? W->findChild<QAbstractScrollArea*>() : nullptr;
}

// Steps go through triggerAction, so the bar applies its own step sizes and limits. Pos matters
// for the two thumb codes alone. The up and down codes mean left and right on a horizontal bar.
void Scroll(QScrollBar* Bar, WORD Code, int Pos) {
  if (!Bar) return;
  switch (Code) {
    case SB_LINEUP:
      Bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case SB_LINEDOWN:
      Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case SB_PAGEUP:
      Bar->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case SB_PAGEDOWN:
      Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case SB_TOP:
      Bar->triggerAction(QAbstractSlider::SliderToMinimum);
      break;
    case SB_BOTTOM:
      Bar->triggerAction(QAbstractSlider::SliderToMaximum);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      Bar->setValue(Pos);
      break;
    default:
      break;
  }
}

}  // namespace

void TWinControl::DefaultHandler(TMessage& Message) {
  // If the message stems from a Qt event, the widget gets that very event. The cases below serve
  // messages without one, such as those sent by code.
  if (Peer() && Peer()->DeliverPending(Message)) return;
  QWidget* w = Peer() ? Peer()->Widget() : nullptr;
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR: {
      // Sent by code: the widget gets the key as if it had been typed.
      if (!w) return;
      // Prefers the focused widget inside this one, then the focus proxy, then the widget itself.
      QWidget* target = w->focusWidget() && w->isAncestorOf(w->focusWidget()) ? w->focusWidget()
                        : w->focusProxy()                                     ? w->focusProxy()
                                                                              : w;
      TShiftState shift = KeyboardStateToShiftState();
      if (Message.Msg == WM_CHAR) {
        char32_t c = static_cast<char32_t>(Message.WParam);
        // A character message names no key, so the event carries just the text. SendUntranslated
        // keeps the event filter from making a new message of it, which would end up here again.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, detail::ModifiersOf(shift),
                        QString::fromUcs4(&c, 1));
        Peer()->SendUntranslated(target, &press);
      } else {
        WORD vk = static_cast<WORD>(Message.WParam);
        QKeyEvent press(QEvent::KeyPress, detail::QtKeyOf(vk), detail::ModifiersOf(shift),
                        detail::TextOf(vk, shift));
        Peer()->SendUntranslated(target, &press);
      }
      return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      if (QAbstractScrollArea* area = ScrollAreaOf(w)) {
        TWidgetUpdate guard(Peer());  // no second message for the scrolling done here
        QScrollBar* bar =
            Message.Msg == WM_VSCROLL ? area->verticalScrollBar() : area->horizontalScrollBar();
        // The position is a signed 16-bit value, so 0xFFFF reads as -1.
        Scroll(bar, LoWord(Message.WParam), static_cast<std::int16_t>(HiWord(Message.WParam)));
      }
      return;
    }
    case WM_MOUSEWHEEL: {
      if (QAbstractScrollArea* area = ScrollAreaOf(w)) {
        int delta = static_cast<std::int16_t>(HiWord(Message.WParam));
        TWidgetUpdate guard(Peer());
        // A positive delta lowers the bar's value and so scrolls up. With delta 240 and 3 lines
        // per notch, -240 / 120 * 3 gives -6 single steps.
        int lines = -delta / 120 * QApplication::wheelScrollLines();
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->value() + lines * bar->singleStep());
        Message.Result = 1;
      }
      return;
    }
    default:
      TControl::DefaultHandler(Message);
      return;
  }
}

}  // namespace vcl
