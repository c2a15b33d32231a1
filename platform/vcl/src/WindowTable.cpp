/*
 * Keeps the table of window records and carries messages to them. A sent message passes the hooks
 * first, then the window's current procedure, which unless replaced ends in the control's
 * WindowProc. A posted message waits in a queue that a Qt event drains through the same sending
 * path. Handles, hooks, queue and key states live in one static table without a lock, so calls
 * belong on one thread. Hooks and procedures may release windows or change hooks while they run,
 * which is why the code works on copies and checks handles again with IsWindow.
 */
#include "WindowTable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <deque>
#include <memory>

#include "ProcessWindows.h"
#include "vcl/Forms.h"

namespace vcl {
namespace {

// The record's address doubles as the HHOOK handle, so it is held by shared_ptr and stays put when
// the list changes.
struct THook {
  int Id;
  HOOKPROC Proc;
  bool Removed = false;
};

struct TPosted {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

struct TWindowTable {
  std::vector<HWND> handles;
  std::vector<std::shared_ptr<THook>> hooks;  // first in chain first
  std::deque<TPosted> posted;
  TKeyboardState keys{};
};

TWindowTable& Table() {
  static TWindowTable table;
  return table;
}

// Posted messages are sent from a Qt event, so a running event loop (or ProcessMessages) sends
// them in order.
class TPostedDispatcher : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      // Cleared before dispatching, so a message posted by a handler schedules a new event instead
      // of waiting with nothing to wake it.
      pending = false;
      detail::DispatchPostedMessages();
      return true;
    }
    return QObject::event(e);
  }
  bool pending = false;
};

TPostedDispatcher& Dispatcher() {
  static TPostedDispatcher* dispatcher = new TPostedDispatcher;  // lives as long as the process
  return *dispatcher;
}

THook* FindHook(HHOOK Hook) {
  for (auto& h : Table().hooks)
    if (reinterpret_cast<HHOOK>(h.get()) == Hook) return h.get();
  return nullptr;
}

std::vector<THook*>& Calling() {
  static std::vector<THook*> calling;  // hooks running now, innermost last
  return calling;
}

LRESULT CallHookFrom(std::size_t Index, int Code, WPARAM WParam, LPARAM LParam) {
  // A copy, so hooks may install or remove hooks while they run.
  auto hooks = Table().hooks;
  // Calls just the first matching hook from Index on. With hooks A, B and C, A passing the call on
  // gives Index 1 and reaches B; C runs only if B passes it on too.
  for (std::size_t i = Index; i < hooks.size(); ++i) {
    if (hooks[i]->Removed || hooks[i]->Id != WH_CALLWNDPROC) continue;
    Calling().push_back(hooks[i].get());
    // The destructor pops the entry even when the hook throws, so CallNextHookEx finds no stale
    // innermost hook.
    struct TPop {
      ~TPop() { Calling().pop_back(); }
    } pop;
    return hooks[i]->Proc(Code, WParam, LParam);
  }
  return 0;
}

}  // namespace

namespace detail {

HWND AllocateHandle(TWinControl* Control) {
  // The table owns this record until ReleaseHandle deletes it.
  HWND h = new HWND__{Control, {}};
  // The original window procedure: the control's WindowProc, guarded like a message from the
  // system (an exception goes to the application's exception event).
  h->Proc = [](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
    return DefWindowProc(Wnd, Msg, WParam, LParam);
  };
  Table().handles.push_back(h);
  return h;
}

void ReleaseHandle(HWND Wnd) {
  auto& v = Table().handles;
  auto it = std::find(v.begin(), v.end(), Wnd);
  if (it == v.end()) return;
  v.erase(it);
  // Queued messages go with the record, because a later record could get the same address and
  // would receive them.
  auto& posted = Table().posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(),
                              [Wnd](const TPosted& p) { return p.Wnd == Wnd; }),
               posted.end());
  delete Wnd;
}

// This is the live list: creating or releasing a window while looping over it invalidates the
// iterators.
const std::vector<HWND>& AllHandles() { return Table().handles; }

bool HasPostedMessages() { return !Table().posted.empty(); }

void DispatchPostedMessages() {
  // Only what was queued before this call; messages posted meanwhile wait for the next round.
  std::size_t n = Table().posted.size();
  // A handler may release a window and so drop its queued messages, leaving fewer than n; hence
  // the second condition.
  for (std::size_t i = 0; i < n && !Table().posted.empty(); ++i) {
    TPosted p = Table().posted.front();
    Table().posted.pop_front();
    if (IsWindow(p.Wnd)) SendMessage(p.Wnd, p.Msg, p.WParam, p.LParam);
  }
}

void NoteKeyDown(WORD VirtKey) {
  BYTE& b = Table().keys[VirtKey & 0xFF];
  // Auto-repeat leaves the toggle alone because the down bit is still set. From 0x00, a press
  // gives 0x81, a repeat 0x81, the release 0x01, and the next press 0x80.
  if (!(b & 0x80)) b ^= 0x01;  // toggles on each new press
  b |= 0x80;
}

void NoteKeyUp(WORD VirtKey) { Table().keys[VirtKey & 0xFF] &= static_cast<BYTE>(~0x80); }

}  // namespace detail

// ---- Messages --------------------------------------------------------------------------------

namespace {

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows([&](HWND h) {
    all.push_back(h);
    return true;
  });
  return all;
}

}  // namespace

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Wnd == HWND_BROADCAST) {
    // The list is collected first, since a handler may create or destroy windows; each handle is
    // checked again just before its turn.
    for (HWND h : TopLevelWindows())
      if (IsWindow(h)) SendMessage(h, Msg, WParam, LParam);
    return 0;
  }
  if (!IsWindow(Wnd)) return 0;
  if (!Table().hooks.empty()) {
    CWPSTRUCT cwp{LParam, WParam, Msg, Wnd};
    CallHookFrom(0, HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp));
    // A hook may have destroyed the window. The hook's own result is dropped: it can watch a
    // message but not stop it this way.
    if (!IsWindow(Wnd)) return 0;
  }
  WNDPROC proc = Wnd->Proc;  // a copy: the procedure may replace itself while it runs
  return proc(Wnd, Msg, WParam, LParam);
}

bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Wnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) PostMessage(h, Msg, WParam, LParam);
    return true;
  }
  // Another program's window: only closing it can be asked for.
  if (detail::IsForeignWindow(Wnd))
    return Msg == WM_CLOSE && detail::AskForeignWindow(Wnd, "close");
  if (!IsWindow(Wnd)) return false;
  Application();  // the Qt application must exist for the queue to run
  Table().posted.push_back({Wnd, Msg, WParam, LParam});
  TPostedDispatcher& d = Dispatcher();
  // One event serves the whole queue: three posts in a row queue three messages but a single Qt
  // event.
  if (!d.pending) {
    d.pending = true;
    QCoreApplication::postEvent(&d, new QEvent(QEvent::User));
  }
  return true;
}

TPoint GetMessagePos() {
  TPoint p;
  GetCursorPos(p);
  return p;
}

WNDPROC SetWindowProc(HWND Wnd, WNDPROC NewProc) {
  if (!IsWindow(Wnd) || !NewProc) return {};
  // The caller gets the previous procedure and passes messages on to it with CallWindowProc; an
  // empty result means nothing was replaced.
  WNDPROC old = std::move(Wnd->Proc);
  Wnd->Proc = std::move(NewProc);
  return old;
}

WNDPROC GetWindowProc(HWND Wnd) { return IsWindow(Wnd) ? Wnd->Proc : WNDPROC{}; }

LRESULT CallWindowProc(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!Proc) return DefWindowProc(Wnd, Msg, WParam, LParam);
  return Proc(Wnd, Msg, WParam, LParam);
}

void GuardedCall(TObject* Sender, const std::function<void()>& Action) {
  try {
    Action();
  } catch (...) {
    Application()->HandleException(Sender);
  }
}

LRESULT detail::SendFromEvent(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A null sender is passed on when the handle names no single live window. If the chain throws,
  // the result stays 0.
  TObject* sender = (Wnd && Wnd != HWND_BROADCAST && IsWindow(Wnd)) ? Wnd->Control : nullptr;
  LRESULT result = 0;
  GuardedCall(sender, [&] { result = SendMessage(Wnd, Msg, WParam, LParam); });
  return result;
}

LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!IsWindow(Wnd)) return 0;
  TWinControl* control = Wnd->Control;
  TMessage m{Msg, WParam, LParam, 0};
  GuardedCall(control, [&] { control->WindowProc(m); });
  return m.Result;
}

// ---- Hooks -----------------------------------------------------------------------------------

HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc) {
  if (IdHook != WH_CALLWNDPROC || !Proc) return nullptr;
  auto hook = std::make_shared<THook>(THook{IdHook, std::move(Proc)});
  // The newest hook goes to the front and therefore runs first.
  Table().hooks.insert(Table().hooks.begin(), hook);
  return reinterpret_cast<HHOOK>(hook.get());
}

bool UnhookWindowsHookEx(HHOOK Hook) {
  auto& hooks = Table().hooks;
  // The Removed mark reaches the list copies held by hook calls in progress, which share the
  // record and then skip it.
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if (reinterpret_cast<HHOOK>(it->get()) == Hook) {
      (*it)->Removed = true;
      hooks.erase(it);
      return true;
    }
  }
  return false;
}

LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam) {
  // The chain continues after the given hook, or after the one running now (the original ignores
  // the handle too).
  THook* self = FindHook(Hook);
  // The pointer stays valid even if the running hook has removed itself, as CallHookFrom still
  // holds its copy. Such a hook is no longer in the table, so the chain ends with 0.
  if (!self && !Calling().empty()) self = Calling().back();
  if (!self) return 0;
  auto& hooks = Table().hooks;
  for (std::size_t i = 0; i < hooks.size(); ++i)
    if (hooks[i].get() == self) return CallHookFrom(i + 1, Code, WParam, LParam);
  return 0;
}

// ---- Keyboard state --------------------------------------------------------------------------

short GetKeyState(int VirtKey) {
  if (VirtKey < 0 || VirtKey > 255) return 0;
  BYTE b = Table().keys[static_cast<std::size_t>(VirtKey)];
  // A held key gives a negative number and bit 0 carries the toggle: 0x81 becomes 0xFF81, which is
  // -127, and 0x01 becomes 1.
  return static_cast<short>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

short GetAsyncKeyState(int VirtKey) {
  // Drops the toggle bit and keeps the sign, so the result is -128 for a held key and 0 otherwise.
  return static_cast<short>(GetKeyState(VirtKey) & static_cast<short>(0xFF80));
}

void GetKeyboardState(TKeyboardState& State) { State = Table().keys; }

void SetKeyboardState(const TKeyboardState& State) { Table().keys = State; }

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s = KeyboardStateToShiftState();
  // Bit 29 of the key data adds Alt even when the key table does not show it as down.
  if (KeyData & 0x20000000) s.Include(ssAlt);
  return s;
}

}  // namespace vcl
