#pragma once
// A broken rule inside the add-in (a programming error, not a user's mistake): a caller that
// passes what it must not, or objects still alive when the library unloads.

#include <string>

#include "rtl/Exception.h"

namespace qrv {

class EAssertionFailed : public rtl::Exception {
  RTL_DECLARE_CLASS(EAssertionFailed)
 public:
  using Exception::Exception;
};

// Raises EAssertionFailed with the message when the condition does not hold.
inline void QRVAssert(bool condition, const char* message = "Assertion failure") {
  if (!condition) throw EAssertionFailed(message);
}
inline void QRVAssert(bool condition, const std::string& message) {
  if (!condition) throw EAssertionFailed(message);
}

}  // namespace qrv
