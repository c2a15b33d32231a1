/*
 * Defines the class information of the two abstract converter bases.
 */
#include "addin/operations/TQRVConvert.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVConvert, rtl::TObject)
RTL_DEFINE_ABSTRACT_CLASS(TQRVFileConverter, TQRVConvert)

}  // namespace qrv
