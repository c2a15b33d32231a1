#pragma once
// The engine's error: SourceSafe's message, a result code and a help context. The automation
// server hands all three on unchanged; SS.EXE prints the message. Every error has a non-zero help
// context except the writable local file (kWritableFile), which callers tell apart by its zero.

#include <cstdint>
#include <string>

#include "rtl/Exception.h"

namespace sourcesafe {

// Result codes (HRESULT values).
enum TErrorCode : std::uint32_t {
  kUnexpected = 0x8004D100u,         // storage failure, broken database
  kDatabaseNotFound = 0x8004D101u,   // no srcsafe.ini / data file
  kLoginFailed = 0x8004D102u,        // unknown user or wrong password
  kPasswordTooLong = 0x8002000Au,    // longer than the database's limit (DISP_E_OVERFLOW)
  kAccessDenied = 0x8004D103u,       // needs the Admin user
  kItemNotFound = 0x8004D104u,       // no item at that path / version
  kItemExists = 0x8004D105u,         // the name is taken in that project
  kInvalidName = 0x8004D106u,        // "/", "\", ":", "..", control characters, empty
  kNotAFile = 0x8004D107u,           // a file operation on a project
  kNotAProject = 0x8004D108u,        // a project operation on a file
  kCheckedOutByOther = 0x8004D109u,  // exclusive check-out by someone else
  kAlreadyCheckedOut = 0x8004D10Au,  // the user has it checked out already
  kNotCheckedOut = 0x8004D10Bu,      // check-in/undo without the user's check-out
  kPinned = 0x8004D10Cu,             // pinned files cannot be checked out or in
  kWritableFile = 0x8004D10Du,       // a writable local copy would be overwritten
  kLocalFileNotFound = 0x8004D10Eu,  // the local file to read is missing
  kNoWorkingFolder = 0x8004D10Fu,    // no local path given and none derivable
  kItemDeleted = 0x8004D110u,        // the item is marked deleted
  kInvalidArgument = 0x8004D111u,    // bad label, flags, recursion into itself, ...
  kBinaryMerge = 0x8004D112u,        // a binary file changed since the check-out
  kLocalFileError = 0x8004D113u,     // a local file could not be read or written
  kUserExists = 0x8004D114u,
  kUserNotFound = 0x8004D115u,
};

// The help context of an error code: 0 for kWritableFile, a distinct non-zero number otherwise.
std::uint32_t HelpContextOf(TErrorCode code);

class ESourceSafeError : public rtl::Exception {
  RTL_DECLARE_CLASS(ESourceSafeError)
 public:
  ESourceSafeError(TErrorCode code, std::string message,
                   rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());
  TErrorCode Code() const { return code_; }
  std::uint32_t HelpContext() const { return HelpContextOf(code_); }

 private:
  TErrorCode code_;
};

}  // namespace sourcesafe
