/*
 * Defines the runtime class descriptors for the add-in's exception classes, EAssertionFailed among
 * them, with their parent links.
 */
#include "addin/core/EQRVException.h"

#include "addin/core/EAssertionFailed.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(EQRVException, rtl::Exception)
RTL_DEFINE_ABSTRACT_CLASS(EVCSCmdLineException, EQRVException)
RTL_DEFINE_ABSTRACT_CLASS(EAssertionFailed, rtl::Exception)

}  // namespace qrv
