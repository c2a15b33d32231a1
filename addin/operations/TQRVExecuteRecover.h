#pragma once
// Recover

#include <string>

#include "addin/operations/TQRVExecute.h"

namespace qrv {

class TQRVExecuteRecover : public TQRVExecute {
  RTL_DECLARE_CLASS(TQRVExecuteRecover)
 public:
  TQRVExecuteRecover() = default;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  // Whether  takes the deleted mark off each file in SourceSafe..
  bool CanExecute(TQRVItem& item) override;
};

}  // namespace qrv
