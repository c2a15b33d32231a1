/*
 * Records a key combination in an edit field instead of typed text. A key press first runs through
 * the usual key events, then ApplyRules turns it into a short-cut, SetHotKey stores that and
 * MirrorText shows it. OnChange is fired from the key handling, so a call of SetHotKey from code
 * does not fire it.
 */
#include "vcl/HotKey.h"

#include <QLineEdit>

#include "WidgetPeer.h"

namespace vcl {

RTL_DEFINE_CLASS(THotKey, TWinControl)

namespace {

// These keys make no short-cut alone, so WndProc waits for the key that follows them.
bool IsModifierKey(WORD Key) {
  switch (Key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
      return true;
    default:
      return false;
  }
}

THKInvalidKey Combination(TShiftState Shift) {
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl),
             alt = Shift.Contains(ssAlt);
  // The larger combinations must be tested first, as the later tests do not look at the other
  // keys: Ctrl+Alt would pass the test for Alt alone.
  if (shift && ctrl && alt) return hcShiftCtrlAlt;
  if (ctrl && alt) return hcCtrlAlt;
  if (shift && alt) return hcShiftAlt;
  if (shift && ctrl) return hcShiftCtrl;
  if (alt) return hcAlt;
  if (ctrl) return hcCtrl;
  if (shift) return hcShift;
  return hcNone;
}

}  // namespace

THotKey::THotKey(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 19);
  SetColor(clWindow);
  SetTabStop(true);
}

void THotKey::SetHotKey(TShortCut Value) {
  if (hotKey_ == Value) return;
  hotKey_ = Value;
  MirrorText();
}

void THotKey::Change() {
  if (OnChange) OnChange(this);
}

void THotKey::WndProc(TMessage& Message) {
  if ((Message.Msg == CN_KEYDOWN || Message.Msg == CN_SYSKEYDOWN) &&
      KeyDataToShiftState(Message.LParam).Contains(ssAlt)) {
    // Alt with a key is a combination for this control, not a mnemonic of the dialog's controls.
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN) {
    // The key events fire first (OnKeyDown may change or drop the key), then the key is taken.
    TWinControl::WndProc(Message);
    // Read after the key events, since a handler may have put another key into the message, or 0
    // to drop it.
    WORD key = static_cast<WORD>(Message.WParam);
    if (key == 0 || IsModifierKey(key)) return;
    TShiftState shift = KeyboardStateToShiftState();
    // Backspace alone clears the short-cut; with a modifier it is taken like other keys.
    if (key == VK_BACK && shift.Empty()) {
      if (hotKey_ != scNone) {
        SetHotKey(scNone);
        Change();
      }
      return;
    }
    TShortCut value = ApplyRules(key, shift);
    // scNone means that the rules refused the key, and the old short-cut stays.
    if (value != scNone && value != hotKey_) {
      SetHotKey(value);
      Change();
    }
    return;
  }
  TWinControl::WndProc(Message);
}

// A combination listed in invalidKeys_ has its modifiers replaced by modifiers_, not added to
// them. If hcShift is listed and modifiers_ holds just hkAlt, Shift+A becomes Alt+A. With no
// modifiers_ to put in, the key is refused.
TShortCut THotKey::ApplyRules(WORD Key, TShiftState Shift) const {
  if (!invalidKeys_.Contains(Combination(Shift))) return ShortCut(Key, Shift);
  if (modifiers_.Empty()) return scNone;
  TShiftState replaced;
  if (modifiers_.Contains(hkShift)) replaced.Include(ssShift);
  if (modifiers_.Contains(hkCtrl)) replaced.Include(ssCtrl);
  if (modifiers_.Contains(hkAlt)) replaced.Include(ssAlt);
  return ShortCut(Key, replaced);
}

void THotKey::DefaultHandler(TMessage& Message) {
  // The keys make the short-cut; none of them reaches the edit field as typing.
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
      Message.Result = 0;
      return;
    default:
      TWinControl::DefaultHandler(Message);
  }
}

void THotKey::MirrorText() {
  // Without a widget the value is just stored; InitializeWidget calls this again once there is
  // one.
  if (!Peer()) return;
  auto* edit = dynamic_cast<QLineEdit*>(Peer()->Widget());
  if (!edit) return;
  TWidgetUpdate guard(Peer());
  std::string text = hotKey_ == scNone ? "None" : ShortCutToText(hotKey_);
  edit->setText(QString::fromStdString(text));
}

void THotKey::CreateWidget(TWidgetPeer& Peer) {
  auto* edit = new QLineEdit(Peer.ParentWidget());
  // The field's own menu has commands such as Paste, which would change the text without going
  // through the key handling.
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  Peer.Attach(edit);
}

void THotKey::InitializeWidget() {
  TWinControl::InitializeWidget();
  MirrorText();
}

}  // namespace vcl
