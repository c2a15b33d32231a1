#pragma once
// The hot-key control: the user presses a key combination and the control shows and keeps it as a
// short-cut code ("Shift+Ctrl+F5"; "None" when empty). Backspace alone clears it.

#include "vcl/Controls.h"
#include "vcl/ShortCuts.h"

namespace vcl {

class THotKey : public TWinControl {
  RTL_DECLARE_CLASS(THotKey)
 public:
  explicit THotKey(TComponent* AOwner = nullptr);

  TShortCut HotKey() const { return hotKey_; }
  void SetHotKey(TShortCut Value);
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
  TShortCut hotKey_ = scNone;
};

}  // namespace vcl
