#include "addin/core/EQRVException.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(EQRVException, rtl::Exception)
RTL_DEFINE_ABSTRACT_CLASS(EVCSCmdLineException, EQRVException)

}  // namespace qrv
