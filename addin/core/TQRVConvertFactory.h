#pragma once
// The factory of the file converters that turn form and type-library files into text. The Delphi 4
// and C++Builder 4 builds register their variants (the Delphi 4 type-library converter). Each
// operation returns a new converter that the caller owns; operations come with the converters.

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVConvertFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVConvertFactory)
 protected:
  TQRVConvertFactory() = default;
};

class TQRVD4ConvertFactory : public TQRVConvertFactory {
  QRV_DECLARE_SINGLETON(TQRVD4ConvertFactory)
 protected:
  TQRVD4ConvertFactory() = default;
};

class TQRVB4ConvertFactory : public TQRVD4ConvertFactory {
  QRV_DECLARE_SINGLETON(TQRVB4ConvertFactory)
 protected:
  TQRVB4ConvertFactory() = default;
};

TQRVConvertFactory* QRVConvertFactory();

}  // namespace qrv
