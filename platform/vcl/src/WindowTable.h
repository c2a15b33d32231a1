#pragma once
// The window handles of the class library (private): one record per windowed control while its
// widget exists, holding the head of its window procedure chain.

#include <functional>

#include "vcl/Controls.h"
#include "vcl/Windows.h"

namespace vcl {
struct HWND__ {
  TWinControl* Control;
  WNDPROC Proc;  // head of the chain; the original calls the control's WindowProc
};
}  // namespace vcl

namespace vcl {
// Runs Action inside the message guard: exceptions go to Application()->HandleException(Sender).
void GuardedCall(TObject* Sender, const std::function<void()>& Action);
}  // namespace vcl

namespace vcl::detail {

// Sends a message that comes from a Qt event through the whole chain (hooks, subclassed
// procedures, the control's WindowProc) inside the message guard: an exception anywhere in the
// chain reaches the application's exception event instead of unwinding through Qt.
LRESULT SendFromEvent(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

HWND AllocateHandle(TWinControl* Control);
void ReleaseHandle(HWND Wnd);
// Every live window handle, in creation order.
const std::vector<HWND>& AllHandles();
// Sends the messages queued by PostMessage (called from the event loop).
void DispatchPostedMessages();
bool HasPostedMessages();

// Keyboard state bookkeeping from the key events the widgets see.
void NoteKeyDown(WORD VirtKey);
void NoteKeyUp(WORD VirtKey);

}  // namespace vcl::detail
