/*
 * Checks how numeric error codes become texts, how errno values become Windows codes, and how both
 * reach callers. A failure travels either as a false result with the code in the last error, or as
 * a raised EOSError built from such a code. The last error is the state these tests share; those
 * that read it set it up themselves, so they can run in any order.
 */
#include "win/Errors.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <thread>

namespace win {
namespace {

TEST(ErrorsTest, SystemTextsOfTheCommonCodes) {
  struct Case {
    DWORD code;
    const char* text;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
      {ERROR_ACCESS_DENIED, "Access is denied."},
      {ERROR_SHARING_VIOLATION,
       "The process cannot access the file because it is being used by another process."},
      {ERROR_FILE_EXISTS, "The file exists."},
      {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
      {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
      {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
      {ERROR_DIRECTORY, "The directory name is invalid."},
      {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
      {ERROR_NO_ASSOCIATION,
       "No application is associated with the specified file for this operation."},
      {99999, "Unknown error (99999)."},
  };
  for (const Case& c : cases) EXPECT_EQ(SysErrorMessage(c.code), c.text) << c.code;
}

TEST(ErrorsTest, ErrnoValuesMapToWindowsCodes) {
  struct Case {
    int error;
    DWORD code;
  };
  const Case cases[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND},  {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {EACCES, ERROR_ACCESS_DENIED},   {EPERM, ERROR_ACCESS_DENIED},
      {EEXIST, ERROR_ALREADY_EXISTS},  {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
      {ENOSPC, ERROR_DISK_FULL},       {EXDEV, ERROR_NOT_SAME_DEVICE},
      {ENOEXEC, ERROR_BAD_EXE_FORMAT}, {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {ETIMEDOUT, ERROR_TIMEOUT},      {0, ERROR_SUCCESS},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrnoToWindowsError(c.error), c.code) << c.error;
  // FailWithErrno returns false and stores the mapped code, so a caller can end with it in one
  // return statement.
  EXPECT_FALSE(FailWithErrno(EACCES));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(ErrorsTest, LastErrorBelongsToTheThread) {
  SetLastError(ERROR_FILE_EXISTS);
  // Starts at 1 so that reading ERROR_SUCCESS (0) proves the new thread began with its own clear
  // value.
  DWORD seenByOther = 1;
  std::thread([&] {
    seenByOther = GetLastError();
    SetLastError(ERROR_ACCESS_DENIED);
  }).join();
  EXPECT_EQ(seenByOther, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

TEST(ErrorsTest, OSErrorsCarryTheCodeTextAndRaiseAddress) {
  SetLastError(ERROR_ACCESS_DENIED);
  try {
    Win32Check(false);
    FAIL() << "Win32Check(false) did not raise";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode(), ERROR_ACCESS_DENIED);
    // Win32Check takes the code from the last error and puts a prefix with the number before the
    // system text.
    EXPECT_EQ(error.Message(), "System Error.  Code: 5.\nAccess is denied.");
    EXPECT_EQ(error.ClassName(), "EOSError");
    EXPECT_TRUE(error.InheritsFrom(rtl::Exception::StaticClass()));
    EXPECT_NE(error.ExceptAddr(), nullptr);
  }
  EXPECT_NO_THROW(Win32Check(true));
  try {
    RaiseOSError(ERROR_FILE_NOT_FOUND);
  } catch (const EOSError& error) {
    // RaiseOSError gets its code as an argument, and its message is the system text without that
    // prefix.
    EXPECT_EQ(error.Message(), "The system cannot find the file specified.");
  }
}

}  // namespace
}  // namespace win
