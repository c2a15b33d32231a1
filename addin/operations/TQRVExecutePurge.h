#pragma once
// Purge

#include <string>

#include "addin/operations/TQRVExecute.h"

namespace qrv {

class TQRVExecutePurge : public TQRVExecute {
  RTL_DECLARE_CLASS(TQRVExecutePurge)
 public:
  TQRVExecutePurge() = default;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  // Whether  destroys each file in SourceSafe for good, with its history; the local file stays..
  bool CanExecute(TQRVItem& item) override;
};

}  // namespace qrv
