/*
 * Keeps a Windows-style last error for each thread and translates between errno values, Windows
 * codes, message texts and exceptions. A failing system call usually goes through FailWithErrno,
 * which maps errno and stores the code by way of FailWith; the caller just returns the resulting
 * false. Code that prefers exceptions then calls Win32Check or RaiseLastOSError, which read the
 * stored code back, so no other call that sets it may come in between.
 */
#include "win/Errors.h"

#include <cerrno>
#include <map>

namespace win {

namespace {

// Being thread_local, a failure in one thread cannot overwrite the code another thread is about to
// read. Success does not generally reset it, so it has a meaning only after a call reports
// failure.
thread_local DWORD lastError = ERROR_SUCCESS;

const std::map<DWORD, const char*>& SystemTexts() {
  static const std::map<DWORD, const char*> texts{
      {0, "The operation completed successfully."},
      {1, "Incorrect function."},
      {2, "The system cannot find the file specified."},
      {3, "The system cannot find the path specified."},
      {4, "The system cannot open the file."},
      {5, "Access is denied."},
      {6, "The handle is invalid."},
      {8, "Not enough storage is available to process this command."},
      {13, "The data is invalid."},
      {15, "The system cannot find the drive specified."},
      {17, "The system cannot move the file to a different disk drive."},
      {18, "There are no more files."},
      {19, "The media is write protected."},
      {31, "A device attached to the system is not functioning."},
      {32, "The process cannot access the file because it is being used by another process."},
      {33,
       "The process cannot access the file because another process has locked a portion of the "
       "file."},
      {38, "Reached the end of the file."},
      {50, "The request is not supported."},
      {53, "The network path was not found."},
      {80, "The file exists."},
      {87, "The parameter is incorrect."},
      {109, "The pipe has been ended."},
      {112, "There is not enough space on the disk."},
      {122, "The data area passed to a system call is too small."},
      {123, "The filename, directory name, or volume label syntax is incorrect."},
      {126, "The specified module could not be found."},
      {127, "The specified procedure could not be found."},
      {145, "The directory is not empty."},
      {161, "The specified path is invalid."},
      {170, "The requested resource is in use."},
      {183, "Cannot create a file when that file already exists."},
      {193, "%1 is not a valid Win32 application."},
      {203, "The system could not find the environment option that was entered."},
      {206, "The filename or extension is too long."},
      {258, "The wait operation timed out."},
      {267, "The directory name is invalid."},
      {1117, "The request could not be performed because of an I/O device error."},
      {1155, "No application is associated with the specified file for this operation."},
      {1460, "This operation returned because the timeout period expired."},
      {1921, "The name of the file cannot be resolved by the system."},
  };
  return texts;
}

}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD code) { lastError = code; }

// A code outside the table still yields a text with its number, for example 9999 gives "Unknown
// error (9999).".
std::string SysErrorMessage(DWORD code) {
  const auto& texts = SystemTexts();
  if (auto it = texts.find(code); it != texts.end()) return it->second;
  return "Unknown error (" + std::to_string(code) + ").";
}

// Several errno values share one Windows code, so the mapping cannot be reversed. It knows nothing
// of the call that failed: where the context matters, as with ENOENT for a missing folder, the
// caller must pick the code itself before falling back to this.
DWORD ErrnoToWindowsError(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EAGAIN:
      return ERROR_BUSY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    case ETIMEDOUT:
      return ERROR_TIMEOUT;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    case ENOTSUP:
      return ERROR_NOT_SUPPORTED;
    case EIO:
      return ERROR_IO_DEVICE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// Reads errno at the moment of the call. If cleanup such as close or unlink has to run first, save
// errno and use the overload that takes it.
bool FailWithErrno() { return FailWithErrno(errno); }

bool FailWithErrno(int error) { return FailWith(ErrnoToWindowsError(error)); }

// The constant false lets a caller set the error and return in one statement, or chain it after ||
// in a condition.
bool FailWith(DWORD code) {
  SetLastError(code);
  return false;
}

EOSError::EOSError(std::string message, DWORD code, rtl::TRaiseAddress at)
    : rtl::Exception(std::move(message), at), code_(code) {}

RTL_DEFINE_ABSTRACT_CLASS(EOSError, rtl::Exception)

void RaiseLastOSError(rtl::TRaiseAddress at) {
  // Read once, so that the number in the message, the text and the exception's code agree. Code 5
  // gives "System Error.  Code: 5." and, on the next line, "Access is denied.".
  const DWORD code = GetLastError();
  throw EOSError("System Error.  Code: " + std::to_string(code) + ".\n" + SysErrorMessage(code),
                 code, at);
}

// Uses the code passed in and leaves the thread's last error as it was; the message has no "System
// Error" line.
void RaiseOSError(DWORD code, rtl::TRaiseAddress at) {
  throw EOSError(SysErrorMessage(code), code, at);
}

void Win32Check(bool ok, rtl::TRaiseAddress at) {
  if (!ok) RaiseLastOSError(at);
}

}  // namespace win
