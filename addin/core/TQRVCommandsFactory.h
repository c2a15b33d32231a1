#pragma once
// The factory of the command sets (files, view, project and general commands). Each operation
// returns a new object that the caller owns; operations come with the classes they make.

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVCommandsFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVCommandsFactory)
 protected:
  TQRVCommandsFactory() = default;
};

TQRVCommandsFactory* QRVCommandsFactory();

}  // namespace qrv
