#include "sourcesafe/Errors.h"

namespace sourcesafe {

RTL_DEFINE_ABSTRACT_CLASS(ESourceSafeError, rtl::Exception)

std::uint32_t HelpContextOf(TErrorCode code) {
  // The writable local copy is the one error callers recognise by a missing help context.
  if (code == kWritableFile) return 0;
  if (code == kPasswordTooLong) return 10000;
  return 10000 + (static_cast<std::uint32_t>(code) & 0xFFFu);
}

ESourceSafeError::ESourceSafeError(TErrorCode code, std::string message, rtl::TRaiseAddress at)
    : rtl::Exception(std::move(message), at), code_(code) {}

}  // namespace sourcesafe
