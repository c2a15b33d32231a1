/*
 * Looks up owned components by class name and plays single key presses for the window tests. A
 * press sets the modifier state, sends its messages and then restores the saved state, so no
 * modifier stays held for the next one.
 */
#include "UiFixture.h"

#include "rtl/Strings.h"
#include "vcl/Windows.h"

namespace hostide::testing {

vcl::TComponent* FindByClass(vcl::TComponent* owner, const std::string& className) {
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (rtl::SameText(owner->Components(i)->ClassName(), className)) return owner->Components(i);
  return nullptr;
}

void SendKey(vcl::HWND target, vcl::WORD key, char32_t ch, vcl::TShiftState shift) {
  vcl::TKeyboardState saved{};
  vcl::GetKeyboardState(saved);
  vcl::TKeyboardState state = saved;
  // The high bit, 0x80, marks a key as down.
  if (shift.Contains(vcl::ssShift)) state[vcl::VK_SHIFT] = 0x80;
  if (shift.Contains(vcl::ssCtrl)) state[vcl::VK_CONTROL] = 0x80;
  vcl::SetKeyboardState(state);
  if (vcl::SendMessage(target, vcl::CN_KEYDOWN, key, 1) == 0) {
    vcl::SendMessage(target, vcl::WM_KEYDOWN, key, 1);
    if (ch) vcl::SendMessage(target, vcl::WM_CHAR, ch, 1);
  }
  vcl::SetKeyboardState(saved);
}

}  // namespace hostide::testing
