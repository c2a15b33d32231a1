#pragma once
// The advanced option panels that the file list dialogs show under "Ad&vanced..": borderless forms
// that edit an operation's flag set in place, the moment a control changes, and then tell the
// dialog (OnChange). The dialog sets both before it shows the panel; the panel owns neither.
//
// TFrmAdvancedGet: the file time, the replace mode for writeable copies, "Make &writeable".
// TFrmAdvancedCheckout: the same without "Make &writeable", with two three-state boxes (multiple
//   check-outs, the pinned test) that start grey, leaving the decision to the flag set's default.
// TFrmAdvancedUndo: what becomes of the local copy after an undo check-out.

#include <functional>

#include "addin/forms/TQRVForm.h"
#include "vcl/ComboBox.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFlags;

class TFrmAdvanced : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmAdvanced)
 public:
  explicit TFrmAdvanced(vcl::TComponent* AOwner = nullptr);

  // The flag set edited (not owned) and the notification after each change.
  TFlags* Flags = nullptr;
  std::function<void()> OnChange;

  // A panel keeps no placement of its own: it sits where its dialog puts it.
  void RestorePlacement() override {}
  void SavePlacement() override {}

 protected:
  // Applies a change to the flag set (when there is one) and notifies.
  void Changed(const std::function<void(TFlags&)>& Change);
  // A label and its drop-down list of entries, one row of the panel.
  vcl::TComboBox* AddList(const char* LabelName, const char* Caption, const char* ListName,
                          const char* Hint, std::initializer_list<const char*> Entries, int Top,
                          vcl::TLabel*& Label);
};

class TFrmAdvancedGet : public TFrmAdvanced {
  RTL_DECLARE_CLASS(TFrmAdvancedGet)
 public:
  explicit TFrmAdvancedGet(vcl::TComponent* AOwner = nullptr);

  vcl::TLabel* lblSetFileTime = nullptr;
  vcl::TComboBox* cboxFileTime = nullptr;
  vcl::TLabel* lblReplaceWriteable = nullptr;
  vcl::TComboBox* cboxReplace = nullptr;
  vcl::TCheckBox* chkbMakeWriteable = nullptr;

 protected:
  // Both lists back to "Default"; the flag set stays as it is.
  void DoShow() override;
};

class TFrmAdvancedCheckout : public TFrmAdvancedGet {
  RTL_DECLARE_CLASS(TFrmAdvancedCheckout)
 public:
  explicit TFrmAdvancedCheckout(vcl::TComponent* AOwner = nullptr);

  vcl::TCheckBox* chkbAllowMultiple = nullptr;
  vcl::TCheckBox* chkbCheckPinnedFiles = nullptr;
};

class TFrmAdvancedUndo : public TFrmAdvanced {
  RTL_DECLARE_CLASS(TFrmAdvancedUndo)
 public:
  explicit TFrmAdvancedUndo(vcl::TComponent* AOwner = nullptr);

  vcl::TLabel* lblLocalCopy = nullptr;
  vcl::TComboBox* cboxLocalCopy = nullptr;

 protected:
  void DoShow() override;
};

}  // namespace qrv
