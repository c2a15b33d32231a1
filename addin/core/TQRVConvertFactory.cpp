/*
 * Gives access to the converter factory; a registered variant is returned typed as the base class.
 */
#include "addin/core/TQRVConvertFactory.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVConvertFactory, TSingleton)
RTL_DEFINE_CLASS(TQRVD4ConvertFactory, TQRVConvertFactory)
RTL_DEFINE_CLASS(TQRVB4ConvertFactory, TQRVD4ConvertFactory)

TQRVConvertFactory* QRVConvertFactory() { return TQRVConvertFactory::_Instance(); }

}  // namespace qrv
