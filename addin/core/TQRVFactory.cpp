/*
 * Gives access to the main factory, yielding the host's variant once registered.
 */
#include "addin/core/TQRVFactory.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVFactory, TSingleton)
RTL_DEFINE_CLASS(TQRVD4Factory, TQRVFactory)
RTL_DEFINE_CLASS(TQRVB4Factory, TQRVD4Factory)

TQRVFactory* QRVFactory() { return TQRVFactory::_Instance(); }

}  // namespace qrv
