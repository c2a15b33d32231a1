#pragma once
// The hot-key control: the user presses a key combination and the control shows and keeps it as a
// short-cut code ("Shift+Ctrl+F5"; "None" when empty). Backspace alone clears it.

#include "vcl/Controls.h"
#include "vcl/ShortCuts.h"

namespace vcl {

enum THKInvalidKey {
  hcNone,
  hcShift,
  hcCtrl,
  hcAlt,
  hcShiftCtrl,
  hcShiftAlt,
  hcCtrlAlt,
  hcShiftCtrlAlt
};
using THKInvalidKeys = TSet<THKInvalidKey>;
enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = TSet<THKModifier>;

class THotKey : public TWinControl {
  RTL_DECLARE_CLASS(THotKey)
 public:
  explicit THotKey(TComponent* AOwner = nullptr);

  TShortCut HotKey() const { return hotKey_; }
  void SetHotKey(TShortCut Value);
  THKInvalidKeys InvalidKeys() const { return invalidKeys_; }
  void SetInvalidKeys(THKInvalidKeys Value) { invalidKeys_ = Value; }
  THKModifiers Modifiers() const { return modifiers_; }
  void SetModifiers(THKModifiers Value) { modifiers_ = Value; }
  // After the user pressed a new combination.
  TNotifyEvent OnChange;

 protected:
  virtual void Change();  // fires OnChange
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  void MirrorText();
  // The key with the shift state the rules allow; scNone when the rules refuse it.
  TShortCut ApplyRules(WORD Key, TShiftState Shift) const;
  TShortCut hotKey_ = scNone;
  THKInvalidKeys invalidKeys_{hcNone, hcShift};
  THKModifiers modifiers_{hkAlt};
};

}  // namespace vcl
