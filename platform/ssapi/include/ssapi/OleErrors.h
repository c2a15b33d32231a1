#pragma once
// The automation layer's errors as runtime-library exceptions:
//   EOleError      any failure of the automation layer
//   EOleSysError   a system error of the automation layer with its result code (a class that is
//                  not registered, a server library that does not load, ...)
//   EOleException  an error reported by the automation server itself: its message, result code,
//                  source and help context (SourceSafe's errors)

#include <cstdint>
#include <string>

#include "rtl/Exception.h"
#include "ssapi/Unknown.h"

namespace ssapi {

class EOleError : public rtl::Exception {
  RTL_DECLARE_CLASS(EOleError)
 public:
  using Exception::Exception;
};

class EOleSysError : public EOleError {
  RTL_DECLARE_CLASS(EOleSysError)
 public:
  // An empty message takes the system's text for the code.
  EOleSysError(const std::string& message, HRESULT errorCode, std::uint32_t helpContext = 0,
               rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());
  HRESULT ErrorCode() const { return errorCode_; }
  std::uint32_t HelpContext() const { return helpContext_; }

 private:
  HRESULT errorCode_;
  std::uint32_t helpContext_;
};

class EOleException : public EOleSysError {
  RTL_DECLARE_CLASS(EOleException)
 public:
  EOleException(const std::string& message, HRESULT errorCode, const std::string& source,
                const std::string& helpFile, std::uint32_t helpContext,
                rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());
  const std::string& Source() const { return source_; }
  const std::string& HelpFile() const { return helpFile_; }

 private:
  std::string source_;
  std::string helpFile_;
};

// The system's text for a result code ("Class not registered"); Windows codes (0x8007xxxx) give
// the text of the Windows error.
std::string OleSysErrorMessage(HRESULT code);

// Raises EOleSysError with the system's text when the code is a failure.
void OleCheck(HRESULT code, rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());

}  // namespace ssapi
