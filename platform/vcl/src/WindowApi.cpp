/*
 * Offers Win32-style window functions on top of the control classes: a handle leads to its
 * control, and that control's methods or its Qt widget do the work. Handles are looked up with
 * IsWindow before use, so a null or unknown one yields false, nullptr, 0 or an empty string. Some
 * functions also accept windows of other programs, which they test for first and answer through
 * the detail functions. EnumWindows joins both kinds, and FindWindow builds on it.
 */
#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <algorithm>

#include "CanvasTarget.h"
#include "ProcessWindows.h"
#include "WidgetPeer.h"
#include "WindowTable.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"

namespace vcl {

namespace {

// nullptr stands both for an unknown handle and for a control that has no widget at the moment.
QWidget* WidgetOf(HWND Wnd) {
  if (!IsWindow(Wnd) || !Wnd->Control->Peer()) return nullptr;
  return Wnd->Control->Peer()->Widget();
}

bool IsTopLevelHandle(HWND Wnd) {
  QWidget* w = WidgetOf(Wnd);
  return w && w->isWindow();
}

}  // namespace

bool IsWindow(HWND Wnd) {
  if (!Wnd) return false;
  // The pointer is compared with the table of live handles and not followed, so a handle whose
  // window is gone can still be tested.
  const auto& all = detail::AllHandles();
  return std::find(all.begin(), all.end(), Wnd) != all.end();
}

bool IsWindowVisible(HWND Wnd) {
  if (detail::IsForeignWindow(Wnd)) return !detail::ForeignWindowText(Wnd).empty();
  QWidget* w = WidgetOf(Wnd);
  return w && w->isVisible();
}

bool IsWindowEnabled(HWND Wnd) { return IsWindow(Wnd) && Wnd->Control->Enabled(); }

bool EnableWindow(HWND Wnd, bool Enable) {
  if (!IsWindow(Wnd)) return false;
  // Read before the change: the result tells whether the window was disabled earlier, not whether
  // the call worked.
  bool wasDisabled = !Wnd->Control->Enabled();
  Wnd->Control->SetEnabled(Enable);
  return wasDisabled;
}

bool ShowWindow(HWND Wnd, int CmdShow) {
  if (detail::IsForeignWindow(Wnd))
    return detail::AskForeignWindow(Wnd, "show " + std::to_string(CmdShow));
  if (!IsWindow(Wnd)) return false;
  TWinControl* c = Wnd->Control;
  // The Visible property from before the call is the result, as in Win32.
  bool was = c->Visible();
  auto* form = dynamic_cast<TCustomForm*>(c);
  switch (CmdShow) {
    case SW_HIDE:
      c->SetVisible(false);
      break;
    case SW_SHOWMINIMIZED:
      // The state is set before the control becomes visible, so a hidden form need not appear in
      // its old state first. For a control that is not a form, the state is ignored.
      if (form) form->SetWindowState(wsMinimized);
      c->SetVisible(true);
      break;
    case SW_SHOWMAXIMIZED:
      if (form) form->SetWindowState(wsMaximized);
      c->SetVisible(true);
      break;
    case SW_RESTORE:
      if (form) form->SetWindowState(wsNormal);
      c->SetVisible(true);
      break;
    default:
      c->SetVisible(true);
      break;
  }
  return was;
}

bool IsIconic(HWND Wnd) {
  if (detail::IsForeignWindow(Wnd)) return detail::ForeignWindowIsIconic(Wnd);
  auto* form = IsWindow(Wnd) ? dynamic_cast<TCustomForm*>(Wnd->Control) : nullptr;
  return form && form->WindowState() == wsMinimized;
}

HWND GetParent(HWND Wnd) {
  if (!IsWindow(Wnd)) return nullptr;
  TWinControl* c = Wnd->Control;
  if (c->Parent()) return c->Parent()->Handle();
  return c->ParentWindow();
}

HWND GetDlgItem(HWND Dialog, int ID) {
  if (!IsWindow(Dialog) || ID == 0) return nullptr;
  // Nested controls are searched too, and the first match in tab order wins.
  std::vector<TWinControl*> list;
  Dialog->Control->GetTabOrderList(list);
  for (TWinControl* c : list)
    if (c->ControlID() == ID) return c->Handle();
  return nullptr;
}

int GetDlgCtrlID(HWND Wnd) { return IsWindow(Wnd) ? Wnd->Control->ControlID() : 0; }

std::string GetWindowText(HWND Wnd) {
  if (detail::IsForeignWindow(Wnd)) return detail::ForeignWindowText(Wnd);
  return IsWindow(Wnd) ? Wnd->Control->Text() : std::string();
}

// Counts the bytes of the string, so a text with multi-byte characters gives more than its number
// of characters.
int GetWindowTextLength(HWND Wnd) { return static_cast<int>(GetWindowText(Wnd).size()); }

bool SetWindowText(HWND Wnd, const std::string& Text) {
  if (!IsWindow(Wnd)) return false;
  // Sent as a message so that the control's window procedure sees the change. The pointer is meant
  // for the duration of the call.
  SendMessage(Wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
  return true;
}

std::string GetClassName(HWND Wnd) {
  return IsWindow(Wnd) ? Wnd->Control->ClassName() : std::string();
}

bool GetWindowRect(HWND Wnd, TRect& R) {
  if (!IsWindow(Wnd)) return false;
  TWinControl* c = Wnd->Control;
  if (QWidget* w = WidgetOf(Wnd); w && w->isVisible()) {
    QRect g = w->frameGeometry();
    // A top-level window is measured with its frame. A child's frameGeometry is relative to its
    // parent, so mapToGlobal supplies the screen position.
    QPoint tl = w->isWindow() ? g.topLeft() : w->mapToGlobal(QPoint(0, 0));
    R = Bounds(tl.x(), tl.y(), g.width(), g.height());
    return true;
  }
  // With no visible widget to ask, the rectangle comes from the control's own bounds, moved to the
  // screen through the parent if there is one.
  TPoint origin = c->Parent() ? c->Parent()->ClientToScreen({c->Left(), c->Top()})
                              : TPoint{c->Left(), c->Top()};
  R = Bounds(origin.X, origin.Y, c->Width(), c->Height());
  return true;
}

bool GetClientRect(HWND Wnd, TRect& R) {
  if (!IsWindow(Wnd)) return false;
  R = Wnd->Control->ClientRect();
  return true;
}

bool ClientToScreen(HWND Wnd, TPoint& P) {
  if (!IsWindow(Wnd)) return false;
  P = Wnd->Control->ClientToScreen(P);
  return true;
}

bool ScreenToClient(HWND Wnd, TPoint& P) {
  if (!IsWindow(Wnd)) return false;
  P = Wnd->Control->ScreenToClient(P);
  return true;
}

bool MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, bool) {
  if (!IsWindow(Wnd)) return false;
  Wnd->Control->SetBounds(X, Y, Width, Height);
  return true;
}

bool SetWindowPos(HWND Wnd, HWND, int X, int Y, int CX, int CY, UINT Flags) {
  if (!IsWindow(Wnd)) return false;
  TWinControl* c = Wnd->Control;
  // SWP_NOMOVE and SWP_NOSIZE put the current values in place of the arguments: with SWP_NOSIZE, a
  // move to 10, 20 keeps width and height whatever CX and CY say.
  int x = (Flags & SWP_NOMOVE) ? c->Left() : X;
  int y = (Flags & SWP_NOMOVE) ? c->Top() : Y;
  int w = (Flags & SWP_NOSIZE) ? c->Width() : CX;
  int h = (Flags & SWP_NOSIZE) ? c->Height() : CY;
  c->SetBounds(x, y, w, h);
  if (Flags & SWP_SHOWWINDOW) c->SetVisible(true);
  if (Flags & SWP_HIDEWINDOW) c->SetVisible(false);
  if (!(Flags & SWP_NOZORDER)) c->BringToFront();
  return true;
}

bool InvalidateRect(HWND Wnd, const TRect*, bool) {
  if (!IsWindow(Wnd)) return false;
  Wnd->Control->Invalidate();
  return true;
}

bool UpdateWindow(HWND Wnd) {
  if (!IsWindow(Wnd)) return false;
  Wnd->Control->Update();
  return true;
}

HWND SetFocus(HWND Wnd) {
  // Read before the focus moves, since the earlier holder is the result.
  HWND old = GetFocus();
  if (IsWindow(Wnd)) Wnd->Control->SetFocus();
  return old;
}

HWND GetFocus() {
  QWidget* f = QApplication::focusWidget();
  // The focus may lie on an inner widget or on a control without a handle. From such a control the
  // walk goes on above its widget until a peer with a handle turns up.
  for (QWidget* w = f; w; w = w->parentWidget()) {
    TWidgetPeer* peer = PeerOfWidget(w);
    if (!peer) break;
    if (peer->Handle()) return peer->Handle();
    w = peer->Widget();
  }
  return nullptr;
}

HWND GetActiveWindow() {
  TCustomForm* f = Screen()->ActiveForm();
  // HandleAllocated comes first, so that asking for the active window does not create one.
  return f && f->HandleAllocated() ? f->Handle() : nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

bool SetForegroundWindow(HWND Wnd) {
  if (detail::IsForeignWindow(Wnd)) return detail::AskForeignWindow(Wnd, "top");
  if (!IsWindow(Wnd)) return false;
  if (auto* f = dynamic_cast<TCustomForm*>(Wnd->Control))
    f->BringToFront();
  else
    Wnd->Control->BringToFront();
  return true;
}

bool BringWindowToTop(HWND Wnd) { return SetForegroundWindow(Wnd); }

bool DestroyWindow(HWND Wnd) {
  if (!IsWindow(Wnd)) return false;
  TWinControl* c = Wnd->Control;
  // Must precede delete, while the object is still whole; ~TWinControl does the same for its
  // children.
  c->BeforeDestruction();
  delete c;
  return true;
}

bool SetWindowRgn(HWND Wnd, HRGN Rgn, bool) {
  QWidget* w = WidgetOf(Wnd);
  if (!w) {
    // The region belongs to this function from the call on and is deleted on failure too, so the
    // caller must not use it again.
    DeleteObject(Rgn);
    return false;
  }
  if (Rgn) {
    w->setMask(Rgn->Region);
    // A copy stays with the widget as a property, from which GetWindowRgn answers after Rgn itself
    // is gone.
    w->setProperty("vcl.region", QVariant::fromValue(Rgn->Region));
    DeleteObject(Rgn);
  } else {
    w->clearMask();
    w->setProperty("vcl.region", QVariant());
  }
  return true;
}

bool GetWindowRgn(HWND Wnd, HRGN Rgn) {
  QWidget* w = WidgetOf(Wnd);
  if (!w || !Rgn) return false;
  QVariant v = w->property("vcl.region");
  // Not valid if no region was set or SetWindowRgn cleared it with a null one.
  if (!v.isValid()) return false;
  Rgn->Region = v.value<QRegion>();
  return true;
}

bool EnumWindows(const WNDENUMPROC& Proc) {
  // Handles are collected before the first callback, because Proc may create or destroy windows.
  // Forms come first in Screen's order, then the other top-level windows from the end of the
  // table.
  std::vector<HWND> order;
  for (int i = 0; i < Screen()->FormCount(); ++i) {
    TCustomForm* f = Screen()->Forms(i);
    if (f->HandleAllocated() && IsTopLevelHandle(f->Handle())) order.push_back(f->Handle());
  }
  const auto& all = detail::AllHandles();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (IsTopLevelHandle(*it) && std::find(order.begin(), order.end(), *it) == order.end())
      order.push_back(*it);
  // IsWindow is asked again because an earlier callback may have destroyed this window.
  for (HWND h : order)
    if (IsWindow(h) && !Proc(h)) return false;
  // Then the other programs' windows (their order among themselves is not known here).
  for (HWND h : detail::ForeignWindows())
    if (!Proc(h)) return false;
  return true;
}

bool EnumChildWindows(HWND Parent, const WNDENUMPROC& Proc) {
  if (!IsWindow(Parent)) return false;
  std::vector<TWinControl*> list;
  Parent->Control->GetTabOrderList(list);
  // Nested controls are included. Those without a handle are passed over, since Handle() would
  // create their widgets.
  for (TWinControl* c : list)
    if (c->HandleAllocated() && !Proc(c->Handle())) return false;
  return true;
}

HWND FindWindow(const std::string& ClassName, const std::string& Title) {
  HWND found = nullptr;
  // An empty class name or title matches any window. The callback returns false to stop, so the
  // first match in EnumWindows order is the result.
  EnumWindows([&](HWND h) {
    if (!ClassName.empty() && GetClassName(h) != ClassName) return true;
    if (!Title.empty() && GetWindowText(h) != Title) return true;
    found = h;
    return false;
  });
  return found;
}

bool GetCursorPos(TPoint& P) {
  QPoint p = QCursor::pos();
  P = {p.x(), p.y()};
  return true;
}

bool SetCursorPos(int X, int Y) {
  QCursor::setPos(X, Y);
  return true;
}

HWND WindowFromPoint(TPoint P) {
  TWinControl* c = FindVCLWindow(P);
  return c ? c->Handle() : nullptr;
}

void MessageBeep(UINT) { QApplication::beep(); }

}  // namespace vcl
