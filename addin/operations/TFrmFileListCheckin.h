#pragma once
// "Check In": the comment dialog with "&Keep checked out" (the flag set's keep slot: 131072 keeps
// the files checked out, 65536 does not) and "Show &Diff..", which shows how the selected file
// differs from SourceSafe (the rows drawn bold are those that differ).

#include "addin/operations/TFrmFileListComment.h"

namespace qrv {

class TFrmFileListCheckin : public TFrmFileListComment {
  RTL_DECLARE_CLASS(TFrmFileListCheckin)
 public:
  explicit TFrmFileListCheckin(vcl::TComponent* AOwner = nullptr, TQRVProject* Project = nullptr);

  // Also sets the keep slot from the box (cleared: 65536).
  void SetFiles(TQRVItems* List, TQRVExecute* Operation) override;
  // The selected row's differences; nothing without a selected row.
  void DiffClick();

  vcl::TCheckBox* chkbKeepCheckedOut = nullptr;
  vcl::TButton* btnDiff = nullptr;

  static constexpr int DontKeep = 65536;
  static constexpr int Keep = 131072;

 protected:
  void KeepClick();
};

}  // namespace qrv
