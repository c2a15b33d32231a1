#pragma once
// The add-in's exceptions for failures that are expected in normal use: a program that cannot be
// started, a file that cannot be converted, a failed SourceSafe command. Their message is meant
// for the user.

#include <string>
#include <utility>

#include "rtl/Exception.h"

namespace qrv {

class EQRVException : public rtl::Exception {
  RTL_DECLARE_CLASS(EQRVException)
 public:
  using Exception::Exception;
};

// A SourceSafe command line that failed: Code is the program's exit code, or -1 when the program
// could not be started.
class EVCSCmdLineException : public EQRVException {
  RTL_DECLARE_CLASS(EVCSCmdLineException)
 public:
  EVCSCmdLineException(std::string message, int code,
                       rtl::TRaiseAddress at = rtl::TRaiseAddress::Here())
      : EQRVException(std::move(message), at), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

}  // namespace qrv
