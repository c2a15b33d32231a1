/*
 * Builds the exception base from a message and a raise address, and defines the standard exception
 * classes beneath it.
 */
#include "rtl/Exception.h"

namespace rtl {

TRaiseAddress TRaiseAddress::Here() noexcept {
  // Frame 0 is Here itself, so this is the point in its caller just after the call; that holds
  // only while Here is not inlined.
  return TRaiseAddress{__builtin_extract_return_addr(__builtin_return_address(0))};
}

Exception::Exception(std::string message, TRaiseAddress at)
    : message_(std::move(message)), address_(at.address) {}

void Abort() { throw EAbort("Operation aborted"); }

RTL_DEFINE_ABSTRACT_CLASS(Exception, TObject)
RTL_DEFINE_ABSTRACT_CLASS(EConvertError, Exception)
RTL_DEFINE_ABSTRACT_CLASS(EAbort, Exception)
RTL_DEFINE_ABSTRACT_CLASS(EClassNotFound, Exception)
RTL_DEFINE_ABSTRACT_CLASS(EStringListError, Exception)
RTL_DEFINE_ABSTRACT_CLASS(EInOutError, Exception)

}  // namespace rtl
