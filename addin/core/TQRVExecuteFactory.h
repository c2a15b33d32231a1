#pragma once
// The factory of the operations (get, check out, check in, undo check-out, add, remove,
// synchronize, purge, recover). Each operation returns a new object that the caller owns;
// operations come with the classes they make.

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVExecuteFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVExecuteFactory)
 protected:
  TQRVExecuteFactory() = default;
};

TQRVExecuteFactory* QRVExecuteFactory();

}  // namespace qrv
