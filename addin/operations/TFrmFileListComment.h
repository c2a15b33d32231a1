#pragma once
// The file list dialog of the operations that take a comment: a comment box under the list, whose
// text goes with every file the operation handles.

#include <string>

#include "addin/operations/TFrmFileListBox.h"

namespace qrv {

class TFrmFileListComment : public TFrmFileListBox {
  RTL_DECLARE_CLASS(TFrmFileListComment)
 public:
  explicit TFrmFileListComment(vcl::TComponent* AOwner = nullptr, TQRVProject* Project = nullptr);

  vcl::TPanel* pnlComment = nullptr;
  vcl::TLabel* lblComment = nullptr;
  vcl::TMemo* memoComment = nullptr;

 protected:
  std::string Comment() override;
  // The comment area's top, where a subclass puts its controls above the label.
  int commentTop_ = 4;
};

}  // namespace qrv
