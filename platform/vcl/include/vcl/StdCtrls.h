#pragma once
// The standard controls: label, button, edit, memo, check box, radio button, group box.

#include <memory>
#include <string>

#include "rtl/StringList.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

enum TTextLayout { tlTop, tlCenter, tlBottom };

// A caption painted on its parent; "&x" focuses FocusControl when Alt+x is pressed.
class TLabel : public TGraphicControl {
  RTL_DECLARE_CLASS(TLabel)
 public:
  explicit TLabel(TComponent* AOwner = nullptr);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout Value);
  // AutoSize (default on) fits the bounds to the text unless WordWrap is on (then only the height).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool Value);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* Value);

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void AdjustBounds();
  UINT TextFlags() const;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

// A push button. Default: Enter clicks it; Cancel: Escape clicks it; a ModalResult closes a
// modal form with that result when clicked.
class TButton : public TWinControl {
  RTL_DECLARE_CLASS(TButton)
 public:
  explicit TButton(TComponent* AOwner = nullptr);
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool Value) { cancel_ = Value; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  // Clicks the button as the user would (when enabled): OnClick, then the modal result.
  void Click() override;

 protected:
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void WndProc(TMessage& Message) override;
  void TextChanged() override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
  RTL_DECLARE_CLASS(TCustomEdit)
 public:
  explicit TCustomEdit(TComponent* AOwner = nullptr);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int Value);
  bool Modified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }
  // Selection in characters (code points).
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  std::string SelText() const;
  void SelectAll();
  void Clear() { SetText(""); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  TNotifyEvent OnChange;

 protected:
  virtual void Change();  // fires OnChange
  // Called by the widget code when the user changed the text.
  void UserChangedText(const std::string& NewText);
  void TextChanged() override;
  void ColorChanged() override;
  LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  bool readOnly_ = false;
  int maxLength_ = 0;
  bool modified_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
  friend class TEditBridge;
};

// A single-line edit box.
class TEdit : public TCustomEdit {
  RTL_DECLARE_CLASS(TEdit)
 public:
  explicit TEdit(TComponent* AOwner = nullptr);
  // The character shown for each typed one (password boxes); 0 shows the text.
  char32_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char32_t Value);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase Value);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool Value) { autoSelect_ = Value; }

 protected:
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void TextChanged() override;
  void DoEnter() override;

 private:
  char32_t passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  bool autoSelect_ = true;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit box; Lines is its text as a string list (kept in step with Text).
class TMemo : public TCustomEdit {
  RTL_DECLARE_CLASS(TMemo)
 public:
  explicit TMemo(TComponent* AOwner = nullptr);
  ~TMemo() override;
  rtl::TStrings* Lines() const;
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool Value) { wantReturns_ = Value; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool Value) { wantTabs_ = Value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);

 protected:
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void TextChanged() override;
  LRESULT DialogCode() const override;

 private:
  class TMemoLines;
  std::unique_ptr<TMemoLines> lines_;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  TAlignment alignment_ = taLeftJustify;
  friend class TMemoLines;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
  RTL_DECLARE_CLASS(TCheckBox)
 public:
  explicit TCheckBox(TComponent* AOwner = nullptr);
  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  // Setting a state fires OnClick, as on the original; cbGrayed needs AllowGrayed.
  void SetState(TCheckBoxState Value);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { alignment_ = Value; }
  // The user's click: unchecked -> checked -> grayed (with AllowGrayed) -> unchecked.
  void Toggle();

 protected:
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void WndProc(TMessage& Message) override;
  void TextChanged() override;

 private:
  void MirrorState();
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
};

class TRadioButton : public TWinControl {
  RTL_DECLARE_CLASS(TRadioButton)
 public:
  explicit TRadioButton(TComponent* AOwner = nullptr);
  bool Checked() const { return checked_; }
  // Checking one unchecks the other radio buttons of the same parent.
  void SetChecked(bool Value);

 protected:
  void CreateWidget(TWidgetPeer& Peer) override;
  void InitializeWidget() override;
  void WndProc(TMessage& Message) override;
  void TextChanged() override;

 private:
  bool checked_ = false;
};

// A framed box with a caption that holds other controls.
class TGroupBox : public TCustomControl {
  RTL_DECLARE_CLASS(TGroupBox)
 public:
  explicit TGroupBox(TComponent* AOwner = nullptr);

 protected:
  void AdjustClientRect(TRect& Rect) const override;
  void Paint() override;
  void TextChanged() override { Invalidate(); }
};

}  // namespace vcl
