#pragma once
// The converter factory: picks the converter for a file by its extension. The Delphi 4 and
// C++Builder 4 builds register their variant, which converts type libraries into interface
// definition text instead of a Pascal unit.

#include <memory>
#include <string>

#include "addin/core/Singleton.h"
#include "addin/operations/TQRVConvert.h"
#include "addin/operations/TQRVTlbConvert.h"

namespace qrv {

class TQRVConvertFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVConvertFactory)
 public:
  // The Pascal import (Delphi 3).
  virtual std::unique_ptr<TQRVTlbConvert> CreateTlbConverter(const std::string& source);
  // ".DFM" (in any letter case): a form converter; ".TLB": CreateTlbConverter's. Raises
  // EQRVException "No converter exists for <source>" for every other file.
  virtual std::unique_ptr<TQRVConvert> CreateConverter(const std::string& source);

 protected:
  TQRVConvertFactory() = default;
};

// Delphi 4: type libraries to interface definition text.
class TQRVD4ConvertFactory : public TQRVConvertFactory {
  QRV_DECLARE_SINGLETON(TQRVD4ConvertFactory)
 public:
  std::unique_ptr<TQRVTlbConvert> CreateTlbConverter(const std::string& source) override;

 protected:
  TQRVD4ConvertFactory() = default;
};

// C++Builder 4: as Delphi 4's.
class TQRVB4ConvertFactory : public TQRVD4ConvertFactory {
  QRV_DECLARE_SINGLETON(TQRVB4ConvertFactory)
 protected:
  TQRVB4ConvertFactory() = default;
};

// The converter factory (whatever variant is registered).
TQRVConvertFactory* QRVConvertFactory();

}  // namespace qrv
