#pragma once
// Values of the add-in's root key itself, written by setup.

#include <string>

#include "addin/settings/TReg.h"

namespace qrv {

class TRegQRV : public TReg {
  RTL_DECLARE_CLASS(TRegQRV)
 public:
  // The folder of the add-in's own files (syntax file, error reports, update program).
  virtual std::string GetInstallPath();

 protected:
  void PrepareRegistry(TQRVRegistry& registry) override;
};

}  // namespace qrv
