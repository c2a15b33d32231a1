#pragma once
// The exception base of the runtime library. Every exception records the address at which it was
// raised, so an error report can name the module and look the address up in its map file.

#include <stdexcept>
#include <string>

#include "rtl/ClassInfo.h"

namespace rtl {

// Where an exception was raised: an address inside the function that raised it. Here() is
// evaluated as a default argument, that is at the place of the raise itself; derived exceptions
// that inherit the constructors (using Exception::Exception) therefore record the raiser too.
struct TRaiseAddress {
  const void* address = nullptr;
  [[gnu::noinline]] static TRaiseAddress Here() noexcept;  // the return address of this call
};

class Exception : public TObject, public std::exception {
  RTL_DECLARE_CLASS(Exception)
 public:
  // Records the return address of the constructor's caller as the raise address.
  explicit Exception(std::string message, TRaiseAddress at = TRaiseAddress::Here());
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const void* ExceptAddr() const { return address_; }
  const char* what() const noexcept override { return message_.c_str(); }

 protected:
  Exception(std::string message, const void* address)
      : message_(std::move(message)), address_(address) {}

 private:
  std::string message_;
  const void* address_ = nullptr;
};

// Raised by the integer and date conversions (StrToInt and friends) and by Format.
class EConvertError : public Exception {
  RTL_DECLARE_CLASS(EConvertError)
 public:
  using Exception::Exception;
};

// The silent exception: ends an action without an error message.
class EAbort : public Exception {
  RTL_DECLARE_CLASS(EAbort)
 public:
  using Exception::Exception;
};

// Raises EAbort ("Operation aborted").
[[noreturn]] void Abort();

// FindClass found no class of the name.
class EClassNotFound : public Exception {
  RTL_DECLARE_CLASS(EClassNotFound)
 public:
  using Exception::Exception;
};

// A string list index out of range, or a duplicate where the list refuses them.
class EStringListError : public Exception {
  RTL_DECLARE_CLASS(EStringListError)
 public:
  using Exception::Exception;
};

// A file could not be read ("Cannot open file ...") or written ("Cannot create file ...").
class EInOutError : public Exception {
  RTL_DECLARE_CLASS(EInOutError)
 public:
  using Exception::Exception;
};

}  // namespace rtl
