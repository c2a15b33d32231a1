#pragma once
// Windows error codes, the thread's last error and the system's texts for the codes. Functions
// named after Windows API calls report failure the Windows way: false (or an invalid value) with
// the reason in GetLastError(); the E-classes are the class library's exceptions for the same.

#include <cstdint>
#include <string>

#include "rtl/Exception.h"

namespace win {

using DWORD = std::uint32_t;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_INVALID_DRIVE = 15;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_BAD_NETPATH = 53;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BROKEN_PIPE = 109;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_WAIT_TIMEOUT = 258;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_IO_DEVICE = 1117;
constexpr DWORD ERROR_NO_ASSOCIATION = 1155;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

// The calling thread's last error, as set by the functions of this library.
DWORD GetLastError();
void SetLastError(DWORD code);

// The system's text for a code, e.g. 5 gives "Access is denied.". Unknown codes give
// "Unknown error (<code>).".
std::string SysErrorMessage(DWORD code);

// The Windows code for a host errno value (ENOENT gives ERROR_FILE_NOT_FOUND and so on).
DWORD ErrnoToWindowsError(int error);
// Sets the last error from errno (or the given errno value) and returns false, for one-line
// failure returns: `return FailWithErrno();`.
bool FailWithErrno();
bool FailWithErrno(int error);
// Sets the last error and returns false.
bool FailWith(DWORD code);

// An operating system failure with its Windows error code.
class EOSError : public rtl::Exception {
  RTL_DECLARE_CLASS(EOSError)
 public:
  EOSError(std::string message, DWORD code, rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());
  DWORD ErrorCode() const { return code_; }

 private:
  DWORD code_;
};

// Raises EOSError for the last error: "System Error.  Code: <n>.", a line break and the text.
[[noreturn]] void RaiseLastOSError(rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());
// Raises EOSError for a code with its system text as the message.
[[noreturn]] void RaiseOSError(DWORD code, rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());
// Raises the last error when ok is false; the throwing form of every bool-returning call here.
void Win32Check(bool ok, rtl::TRaiseAddress at = rtl::TRaiseAddress::Here());

}  // namespace win
