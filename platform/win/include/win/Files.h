#pragma once
// File and folder operations on Windows paths. A relative path is taken against this process's
// current folder (GetCurrentDir). The functions named after Windows calls return false (or an
// invalid value) on failure and leave the reason in GetLastError(); wrap them in Win32Check()
// (Errors.h) to raise EOSError instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rtl/DateTime.h"
#include "win/Errors.h"
#include "win/LargeMemory.h"

namespace win {

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Read-only is the owner's write permission. Hidden, system and archive are kept in an extended
// attribute where the file system allows; without one a name starting with "." reads as hidden
// and every file as archive. A file without any other bit reads as FILE_ATTRIBUTE_NORMAL.
DWORD GetFileAttributes(const std::string& path);  // INVALID_FILE_ATTRIBUTES when missing
bool SetFileAttributes(const std::string& path, DWORD attributes);

bool FileExists(const std::string& path);       // an existing file, not a folder
bool DirectoryExists(const std::string& path);  // an existing folder
bool FileIsReadOnly(const std::string& path);
bool FileSetReadOnly(const std::string& path, bool readOnly);

bool CreateDir(const std::string& path);         // the parent must exist
bool ForceDirectories(const std::string& path);  // creates all missing parents; true if it exists
bool RemoveDir(const std::string& path);         // the folder must be empty

// Copies content, attributes and modification time. A read-only target is not overwritten
// (ERROR_ACCESS_DENIED); with failIfExists an existing target gives ERROR_FILE_EXISTS.
bool CopyFile(const std::string& source, const std::string& target, bool failIfExists);
// Renames a file or folder; the target must not exist (ERROR_ALREADY_EXISTS). Files move across
// host file systems; folders do not (ERROR_NOT_SAME_DEVICE).
bool MoveFile(const std::string& source, const std::string& target);
// Deletes a file; read-only files are refused with ERROR_ACCESS_DENIED, as Windows does.
bool DeleteFile(const std::string& path);

// One entry found by FindFiles. Time is the modification time (local time).
struct TSearchRec {
  std::string Name;  // the name as stored on disk, without the folder
  std::int64_t Size = 0;
  DWORD Attr = 0;
  rtl::TDateTime Time = 0;
};

// The entries of a folder whose names match the pattern's last component ("*", "?"; "*.*" is
// every name, as on Windows), sorted by name, without "." and "..". Letters match without regard
// to case. A folder that does not exist gives ERROR_PATH_NOT_FOUND; no match gives an empty list
// with ERROR_FILE_NOT_FOUND.
std::vector<TSearchRec> FindFiles(const std::string& pattern);
// Whether a single name matches a Windows wildcard pattern ("*", "?", without regard to case).
bool MatchesWildcard(const std::string& name, const std::string& pattern);

std::int64_t FileSize(const std::string& path);  // -1 when missing
// The modification time (local time); false when the file is missing.
bool FileAge(const std::string& path, rtl::TDateTime& time);
bool FileSetDate(const std::string& path, rtl::TDateTime time);

// The process's current folder, a full Windows path without a trailing backslash except for a
// drive's root ("C:\"). It starts as the host working directory mapped to Windows, or "C:\" when
// no drive holds it. Child processes start in it unless told otherwise.
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& path);  // the folder must exist

// The temporary folder with a trailing backslash: TMP or TEMP when either holds a full Windows
// path, else "C:\WINDOWS\TEMP\" (created on demand).
std::string GetTempPath();
// Creates a new empty file "<folder>\<up to 3 chars of prefix><hex>.TMP" and returns its path;
// empty on failure.
std::string GetTempFileName(const std::string& folder, const std::string& prefix);

// The whole content of a file; nullopt on failure.
std::optional<std::string> ReadFileText(const std::string& path);
// The same into large-block memory (see LargeMemory.h): for texts of many megabytes.
std::optional<TLargeText> ReadLargeFileText(const std::string& path);
// Replaces a file's content atomically (a temporary file beside it, then a rename); readers see
// the old or the new content, never a part. A read-only file is refused.
bool WriteFileText(const std::string& path, const std::string& text);
// Opens a file for appending (creating it when missing), writes the text at its end and closes it
// again. A read-only file is refused with ERROR_ACCESS_DENIED.
bool AppendFileText(const std::string& path, const std::string& text);

// A file kept open for reading, shared with other readers: it takes a shared lock, so writers
// that lock the file wait while it is open (the host has no mandatory deny-write sharing).
class TReadOnlyFile {
 public:
  // nullptr on failure, with the reason in GetLastError().
  static std::unique_ptr<TReadOnlyFile> Open(const std::string& path);
  ~TReadOnlyFile();
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
  // The whole content from the start; nullopt on a read error.
  std::optional<std::string> ReadAll() const;

 private:
  explicit TReadOnlyFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace win
