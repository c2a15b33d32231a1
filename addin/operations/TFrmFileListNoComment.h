#pragma once
// The file list dialog of the operations that take no comment (get, undo check out, remove, ...).

#include "addin/operations/TFrmFileListBox.h"

namespace qrv {

class TFrmFileListNoComment : public TFrmFileListBox {
  RTL_DECLARE_CLASS(TFrmFileListNoComment)
 public:
  explicit TFrmFileListNoComment(vcl::TComponent* AOwner = nullptr, TQRVProject* Project = nullptr);
};

}  // namespace qrv
