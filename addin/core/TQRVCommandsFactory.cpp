/*
 * Gives access to the command factory, which the singleton registry creates on first request.
 */
#include "addin/core/TQRVCommandsFactory.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVCommandsFactory, TSingleton)

TQRVCommandsFactory* QRVCommandsFactory() { return TQRVCommandsFactory::_Instance(); }

}  // namespace qrv
