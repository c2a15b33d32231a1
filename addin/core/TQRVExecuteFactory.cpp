/*
 * Gives access to the operations factory through the singleton registry, which owns it.
 */
#include "addin/core/TQRVExecuteFactory.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteFactory, TSingleton)

TQRVExecuteFactory* QRVExecuteFactory() { return TQRVExecuteFactory::_Instance(); }

}  // namespace qrv
