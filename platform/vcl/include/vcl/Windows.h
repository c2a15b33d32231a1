#pragma once
// The window-handle API of the original platform, over the class library's own windows: every
// windowed control (TWinControl) has a unique HWND while its widget exists. Messages sent to an
// HWND go through the thread's call-window-procedure hooks, then the window's procedure chain
// (replaced with SetWindowProc, the GWL_WNDPROC subclassing of the original), whose end is the
// control's WindowProc method.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "vcl/Messages.h"
#include "vcl/Types.h"

namespace vcl {

struct HWND__;
using HWND = HWND__*;  // opaque; nullptr is "no window"
struct HRGN__;
using HRGN = HRGN__*;  // opaque region handle (Graphics.h makes them)
struct HHOOK__;
using HHOOK = HHOOK__*;

// A window procedure. The original's thunk objects (MakeObjectInstance) are closures here.
using WNDPROC = std::function<LRESULT(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)>;

// ---- Messages --------------------------------------------------------------------------------
// Sent or posted to HWND_BROADCAST, a message goes to every top-level window.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(std::uintptr_t{0xFFFF});

// Delivers the message now, through the hooks and the window procedure chain. Sending to a window
// that does not exist returns 0 and does nothing.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// Queues the message; it is sent when the event loop next runs (ProcessMessages, a modal loop).
// False when the window does not exist.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// The message currently being processed, as the original's GetMessagePos/GetMessageTime need.
TPoint GetMessagePos();

// ---- Subclassing -----------------------------------------------------------------------------
// Replaces the window procedure and returns the previous one, which the new procedure normally
// calls with CallWindowProc. Returns an empty procedure (and changes nothing) when the window does
// not exist. Restoring means setting the previous procedure back.
WNDPROC SetWindowProc(HWND Wnd, WNDPROC NewProc);
WNDPROC GetWindowProc(HWND Wnd);
LRESULT CallWindowProc(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// The end of every chain: the class library's own handling (the control's WindowProc method).
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// ---- Hooks (this thread only) ----------------------------------------------------------------
constexpr int WH_CALLWNDPROC = 4;
constexpr int HC_ACTION = 0;
struct CWPSTRUCT {
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
};
// A hook procedure. For WH_CALLWNDPROC, LParam points to a CWPSTRUCT. A hook normally calls
// CallNextHookEx so that the hooks installed before it see the message too.
using HOOKPROC = std::function<LRESULT(int Code, WPARAM WParam, LPARAM LParam)>;
// Installs the hook first in the chain. Only WH_CALLWNDPROC is supported; others return nullptr.
HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc);
bool UnhookWindowsHookEx(HHOOK Hook);
LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam);

// ---- Keyboard state --------------------------------------------------------------------------
// High bit set (value negative) while the key is down; low bit is the toggle state. The state is
// the class library's own: it follows key events seen by its windows and SetKeyboardState.
short GetKeyState(int VirtKey);
short GetAsyncKeyState(int VirtKey);
using TKeyboardState = std::array<BYTE, 256>;  // bit 0x80: down, bit 0x01: toggled
void GetKeyboardState(TKeyboardState& State);
void SetKeyboardState(const TKeyboardState& State);

// ---- Windows ---------------------------------------------------------------------------------
bool IsWindow(HWND Wnd);
bool IsWindowVisible(HWND Wnd);
bool IsWindowEnabled(HWND Wnd);
bool EnableWindow(HWND Wnd, bool Enable);
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;
bool ShowWindow(HWND Wnd, int CmdShow);
bool IsIconic(HWND Wnd);  // minimized
HWND GetParent(HWND Wnd);
// The control (or dialog item) with this identifier among the window's descendants.
HWND GetDlgItem(HWND Dialog, int ID);
int GetDlgCtrlID(HWND Wnd);
std::string GetWindowText(HWND Wnd);
int GetWindowTextLength(HWND Wnd);
bool SetWindowText(HWND Wnd, const std::string& Text);
// The class name of the control behind the window ("TEdit", "TFrmLogin"...).
std::string GetClassName(HWND Wnd);
bool GetWindowRect(HWND Wnd, TRect& R);  // screen coordinates
bool GetClientRect(HWND Wnd, TRect& R);  // (0, 0, client width, client height)
bool ClientToScreen(HWND Wnd, TPoint& P);
bool ScreenToClient(HWND Wnd, TPoint& P);
bool MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, bool Repaint = true);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline HWND const HWND_TOP = nullptr;
bool SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int CX, int CY, UINT Flags);
bool InvalidateRect(HWND Wnd, const TRect* R, bool Erase);
bool UpdateWindow(HWND Wnd);
HWND SetFocus(HWND Wnd);  // returns the window that had the focus
HWND GetFocus();
HWND GetActiveWindow();
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND Wnd);
bool BringWindowToTop(HWND Wnd);
bool DestroyWindow(HWND Wnd);  // frees the control behind the window
// Applies a region to the window (only the region's inside is painted and hit); the window takes
// ownership of the region. nullptr removes it.
bool SetWindowRgn(HWND Wnd, HRGN Rgn, bool Redraw);
// A copy of the window's region into Rgn (made by the caller); false without one.
bool GetWindowRgn(HWND Wnd, HRGN Rgn);

// Top-level windows in z-order (topmost first), then the visible top-level windows of the other
// programs of this environment (programs on the class library publish them while their event
// loop runs). The window functions that make sense across programs accept those handles too:
// GetWindowText, IsWindowVisible, IsIconic, ShowWindow, SetForegroundWindow, BringWindowToTop and
// PostMessage with WM_CLOSE; they ask the owning program and return false when it has gone.
// The callback returns false to stop.
using WNDENUMPROC = std::function<bool(HWND Wnd)>;
bool EnumWindows(const WNDENUMPROC& Proc);
bool EnumChildWindows(HWND Parent, const WNDENUMPROC& Proc);
// A top-level window by class name and/or exact title (an empty string matches any).
HWND FindWindow(const std::string& ClassName, const std::string& Title);

// ---- Mouse and misc ---------------------------------------------------------------------------
bool GetCursorPos(TPoint& P);
bool SetCursorPos(int X, int Y);
HWND WindowFromPoint(TPoint P);
void MessageBeep(UINT Type);

}  // namespace vcl
