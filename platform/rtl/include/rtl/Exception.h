#pragma once
// The exception base of the runtime library. Every exception records the address at which it was
// raised, so an error report can name the module and look the address up in its map file.

#include <stdexcept>
#include <string>

#include "rtl/ClassInfo.h"

namespace rtl {

class Exception : public TObject, public std::exception {
  RTL_DECLARE_CLASS(Exception)
public:
  // Records the return address of the constructor's caller as the raise address.
  explicit Exception(std::string message);
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const void* ExceptAddr() const { return address_; }
  const char* what() const noexcept override { return message_.c_str(); }

protected:
  Exception(std::string message, const void* address) : message_(std::move(message)), address_(address) {}

private:
  std::string message_;
  const void* address_ = nullptr;
};

// Raised by the integer and date conversions (StrToInt and friends).
class EConvertError : public Exception {
  RTL_DECLARE_CLASS(EConvertError)
public:
  using Exception::Exception;
};

}  // namespace rtl
