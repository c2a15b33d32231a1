#pragma once
// "Add files to source control": the check-in dialog without "Show &Diff..", its rows the local
// paths relative to the project's folder, "&Keep checked out" ticked, and "&Other.." choosing
// local files through a file-open dialog. It opens even when no file qualifies.

#include <string>

#include "addin/operations/TFrmFileListCheckin.h"
#include "vcl/Dialogs.h"

namespace qrv {

class TFrmFileListAdd : public TFrmFileListCheckin {
  RTL_DECLARE_CLASS(TFrmFileListAdd)
 public:
  explicit TFrmFileListAdd(vcl::TComponent* AOwner = nullptr, TQRVProject* Project = nullptr);

  std::string GetDisplayText(TQRVItem& Item) override;
  bool ConfirmEmpty() override { return true; }
  // The chosen local files that the operation accepts join the list ticked.
  void OtherClick() override;
  // The files as if chosen in the file-open dialog.
  void AddLocalFiles(const rtl::TStrings& Files);

  vcl::TOpenDialog* opendOther = nullptr;
};

}  // namespace qrv
