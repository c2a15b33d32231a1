#pragma once
// Remove

#include <string>

#include "addin/operations/TQRVExecute.h"

namespace qrv {

class TQRVExecuteRemoveFile : public TQRVExecute {
  RTL_DECLARE_CLASS(TQRVExecuteRemoveFile)
 public:
  TQRVExecuteRemoveFile() = default;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  // Whether  marks each file deleted in SourceSafe; the local file stays. Recover takes the mark
  // away again..
  bool CanExecute(TQRVItem& item) override;
};

}  // namespace qrv
