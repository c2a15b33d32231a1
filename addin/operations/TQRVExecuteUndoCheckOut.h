#pragma once
// Undo check out: gives each file's check-out back; when the local file differs from SourceSafe,
// asks first, since the changes are lost. The file is not saved in the IDE first: the comparison
// is made with the file on disk, and the reload when the operation goes replaces what the editor
// shows. The advanced undo options decide through the flag set what happens to the local copy.

#include <string>

#include "addin/operations/TQRVExecuteAndReload.h"

namespace qrv {

class TQRVExecuteUndoCheckOut : public TQRVExecuteAndReload {
  RTL_DECLARE_CLASS(TQRVExecuteUndoCheckOut)
 public:
  TQRVExecuteUndoCheckOut() = default;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  // Checked out to the current user.
  bool CanExecute(TQRVItem& item) override;
};

}  // namespace qrv
