/*
 * Carries out Windows-style file calls on a POSIX file system. Paths become host paths through
 * HostPathOf, under Guarded, which turns a conversion error into the last error and a fail value;
 * failed system calls are reported through FailStat, FailMissing or FailWithErrno. Attributes are
 * split between the owner's write bit and an extended attribute. Whole-file writes and copies fill
 * a temporary file beside the target and rename it over the target, so a failure before the rename
 * leaves the old content in place. The current folder is process-wide state behind a mutex.
 */
#include "win/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>

#include "WinText.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"

namespace fs = std::filesystem;

namespace win {

namespace {

// Hidden, system and archive are kept here as a decimal number where the file system allows.
const char* const kAttributeXattr = "user.qrv.attributes";
// Only these bits go into the extended attribute. Read-only and directory come from the file's
// mode, so storing them too would allow two answers that disagree.
constexpr DWORD kStoredAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Runs fn; an EOSError from path conversion becomes the last error and the fail value.
template <typename T, typename Fn>
T Guarded(T failValue, Fn&& fn) {
  // Only EOSError is turned into a result; any other exception, such as one for lack of memory,
  // passes through to the caller.
  try {
    return fn();
  } catch (const EOSError& error) {
    SetLastError(error.ErrorCode());
    return failValue;
  }
}

// ERROR_FILE_NOT_FOUND when the folder exists, else ERROR_PATH_NOT_FOUND.
bool FailMissing(const fs::path& host) {
  // POSIX reports ENOENT both for a missing file and for a missing folder on the way to it, while
  // Windows callers expect two codes, so the parent is looked up separately.
  struct stat st {};
  const bool folderExists = ::stat(host.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return FailWith(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

bool FailStat(const fs::path& host, int error) {
  if (error == ENOENT) return FailMissing(host);
  return FailWithErrno(error);
}

// Only the owner's write bit decides: mode 0444 is read-only, 0644 is not, and write permission
// for group or others does not count.
bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

DWORD AttributesOf(const fs::path& host, const struct stat& st) {
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnlyMode(st.st_mode)) attributes |= FILE_ATTRIBUTE_READONLY;
  char stored[16] = {};
  // One byte is held back so that the zero-filled buffer stays terminated for strtoul. A value too
  // long for the rest makes getxattr fail, and the attributes are then derived as if none were
  // stored.
  const ssize_t len = ::getxattr(host.c_str(), kAttributeXattr, stored, sizeof stored - 1);
  // A stored "0" has length 1 and so counts as an explicit choice: a dot file whose hidden bit was
  // cleared stays visible instead of being derived as hidden again.
  if (len > 0) {
    attributes |= static_cast<DWORD>(std::strtoul(stored, nullptr, 10)) & kStoredAttributes;
  } else {
    const std::string name = host.filename().string();
    // The length test keeps "." from counting as hidden, and ".." is excluded by name; ".profile"
    // passes both and is hidden.
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (!S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_ARCHIVE;
  }
  // The normal attribute is reported only when no other bit is set, so it never appears together
  // with one.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

void StoreAttributes(const fs::path& host, DWORD attributes) {
  const std::string value = std::to_string(attributes & kStoredAttributes);
  // Not every file system keeps extended attributes; the bits are then derived as documented.
  ::setxattr(host.c_str(), kAttributeXattr, value.data(), value.size(), 0);
}

mode_t ProcessUmask() {
  // Read once and kept for the life of the process. The umask call can only tell the mask by
  // replacing it, which would briefly affect files created by other threads; the status file gives
  // it without a change. A line with 0022 is read as octal 022, which is also the fallback.
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("Umask:", 0) == 0)
        return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return static_cast<mode_t>(022);
  }();
  return mask;
}

// A new temporary file beside target, open for writing.
int CreateTempBeside(const fs::path& target, std::string& tempName) {
  // Staying in the target's folder keeps both names on one file system, which the later rename
  // needs. For report.txt the template is ".report.txt.qrv-XXXXXX"; mkostemp replaces the X
  // letters inside tempName itself, so the caller can rename or unlink by it. The file starts with
  // owner-only access, and callers set the final mode.
  tempName = (target.parent_path() / ("." + target.filename().string() + ".qrv-XXXXXX")).string();
  return ::mkostemp(tempName.data(), O_CLOEXEC);
}

// The content of an open file from an offset to its end; nullopt (and the last error) on failure.
// Reads from offset to the end; sizeHint (the file's size, when known) lets the text be read in
// place in one piece instead of in 64 KiB steps.
std::optional<std::string> ReadFrom(int fd, off_t offset, std::size_t sizeHint = 0) {
  std::string text;
  std::size_t used = 0;
  text.resize(std::max<std::size_t>(sizeHint, 65536));
  for (;;) {
    // The buffer doubles only when full, so pread is never asked for zero bytes, whose result of 0
    // would look like the end of the file.
    if (used == text.size()) text.resize(text.size() * 2);
    // pread leaves the descriptor's own position alone, so reads through the same descriptor do
    // not disturb each other.
    const ssize_t n = ::pread(fd, text.data() + used, text.size() - used, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      FailWithErrno(errno);
      return std::nullopt;
    }
    if (n == 0) {
      text.resize(used);
      return text;
    }
    used += static_cast<std::size_t>(n);
    offset += n;
  }
}

// write may accept only part of the data, so the loop goes on from where it stopped and retries
// when a signal interrupts it. On false, errno still holds the reason, and the caller must save it
// before closing the file.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Checks that target may be replaced: not a folder, not read-only, its folder exists.
bool CheckReplaceable(const fs::path& target, bool& exists) {
  struct stat st {};
  exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    // This test must be explicit: rename needs write access to the folder, not to the file it
    // replaces, so it would overwrite a read-only file without complaint.
    if (S_ISDIR(st.st_mode) || IsReadOnlyMode(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    return true;
  }
  struct stat folder {};
  if (::stat(target.parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
    return FailWith(ERROR_PATH_NOT_FOUND);
  return true;
}

// Copies the bytes, times and mode into a temporary file and renames it to the target. The caller
// has already checked that the target may be replaced; sourceStat supplies the times and mode.
bool CopyContent(const fs::path& source, const struct stat& sourceStat, const fs::path& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailWithErrno();
  std::string tempName;
  const int out = CreateTempBeside(target, tempName);
  if (out < 0) {
    // errno is saved because the close that follows may change it.
    const int error = errno;
    ::close(in);
    return FailWithErrno(error);
  }
  char buffer[65536];
  bool ok = true;
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !WriteAll(out, buffer, static_cast<std::size_t>(n)))) {
      ok = false;
      error = errno;
      break;
    }
    if (n == 0) break;
  }
  if (ok) {
    // The times are set after the last write, since writing would move the modification time on
    // again.
    const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    ::futimens(out, times);
    ::fchmod(out, sourceStat.st_mode & 07777);
  }
  ::close(in);
  // close can report a write error that was delayed until then, so its failure counts too, but it
  // does not hide an earlier error. Only a complete, closed file goes on to the rename.
  if (::close(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(tempName.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  // The temporary file is removed on every failure after its creation, and the saved error is
  // reported rather than one from unlink.
  if (!ok) {
    ::unlink(tempName.c_str());
    return FailWithErrno(error);
  }
  char stored[16] = {};
  const ssize_t len = ::getxattr(source.c_str(), kAttributeXattr, stored, sizeof stored - 1);
  if (len > 0)
    ::setxattr(target.c_str(), kAttributeXattr, stored, static_cast<std::size_t>(len), 0);
  return true;
}

// An inode number is unique only within its device, so both are compared. This also recognises one
// file reached by two names.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The current folder as a Windows path, shared by all threads. SetCurrentDir changes this text and
// makes no chdir call, so the path must be read and written under the mutex and the host's own
// working directory does not follow it.
struct CurrentFolder {
  std::mutex mutex;
  std::string path;  // empty until first asked
};

CurrentFolder& Current() {
  static CurrentFolder current;
  return current;
}

// Accepts "C:\x" and "c:/x"; rejects "C:x", which depends on a current folder, and host paths such
// as "/tmp".
bool IsFullWindowsPath(const std::string& path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

}  // namespace

DWORD GetFileAttributes(const std::string& path) {
  return Guarded(INVALID_FILE_ATTRIBUTES, [&] {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
      FailStat(host, errno);
      return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(host, st);
  });
}

bool SetFileAttributes(const std::string& path, DWORD attributes) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return FailStat(host, errno);
    const bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    // Setting read-only removes write permission for everyone, so 0644 becomes 0444. Clearing it
    // gives write permission back to the owner alone, so 0444 becomes 0644 and group or others
    // gain nothing.
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
    // The extended attribute needs write access, so it is written while the file is writable.
    if (!readOnly && ::chmod(host.c_str(), mode & 07777) != 0) return FailWithErrno();
    StoreAttributes(host, attributes);
    if (readOnly && ::chmod(host.c_str(), mode & 07777) != 0) return FailWithErrno();
    return true;
  });
}

bool FileExists(const std::string& path) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return FailStat(host, errno);
    // FailWith returns false, so for a folder this both sets the error and gives the result.
    return !S_ISDIR(st.st_mode) || FailWith(ERROR_FILE_NOT_FOUND);
  });
}

bool DirectoryExists(const std::string& path) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return FailStat(host, errno);
    return S_ISDIR(st.st_mode) || FailWith(ERROR_DIRECTORY);
  });
}

bool FileIsReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributes(path);
  // The invalid value is tested first because it has all bits set in the Windows convention and
  // would otherwise pass as read-only. A missing file therefore gives false.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool FileSetReadOnly(const std::string& path, bool readOnly) {
  // The present attributes are read first so that changing read-only keeps hidden, system and
  // archive as they were.
  DWORD attributes = GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  attributes =
      readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
  return SetFileAttributes(path, attributes);
}

bool CreateDir(const std::string& path) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    if (::mkdir(host.c_str(), 0777) == 0) return true;
    // mkdir creates only the last part, so ENOENT here means that a folder above it is missing.
    if (errno == ENOENT) return FailWith(ERROR_PATH_NOT_FOUND);
    return FailWithErrno();
  });
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return FailWith(ERROR_INVALID_NAME);
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    std::error_code ec;
    fs::create_directories(host, ec);
    // EEXIST is not final, because the path may already be a folder; the stat below decides
    // between success and a file in the way.
    if (ec && ec.value() != EEXIST) return FailWithErrno(ec.value());
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return FailWithErrno();
    return S_ISDIR(st.st_mode) || FailWith(ERROR_ALREADY_EXISTS);
  });
}

bool RemoveDir(const std::string& path) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    if (::rmdir(host.c_str()) == 0) return true;
    if (errno == ENOENT) return FailMissing(host);
    if (errno == ENOTDIR) return FailWith(ERROR_DIRECTORY);
    // POSIX lets rmdir report a folder with content as EEXIST or ENOTEMPTY. The general mapping
    // would turn the first into "already exists", so it is handled here.
    if (errno == EEXIST) return FailWith(ERROR_DIR_NOT_EMPTY);
    return FailWithErrno();
  });
}

bool CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
  return Guarded(false, [&] {
    const fs::path from = HostPathOf(source);
    const fs::path to = HostPathOf(target);
    struct stat src {};
    if (::stat(from.c_str(), &src) != 0) return FailStat(from, errno);
    if (S_ISDIR(src.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    struct stat dst {};
    if (::stat(to.c_str(), &dst) == 0) {
      if (failIfExists) return FailWith(ERROR_FILE_EXISTS);
      // Checked after failIfExists, so a copy of a file onto itself gives ERROR_FILE_EXISTS when
      // that flag is set and a sharing violation otherwise.
      if (SameFile(src, dst)) return FailWith(ERROR_SHARING_VIOLATION);
    }
    bool exists = false;
    if (!CheckReplaceable(to, exists)) return false;
    return CopyContent(from, src, to);
  });
}

bool MoveFile(const std::string& source, const std::string& target) {
  return Guarded(false, [&] {
    const fs::path from = HostPathOf(source);
    fs::path to = HostPathOf(target);
    struct stat src {};
    // lstat looks at a symbolic link itself, so a link whose target is gone can still be renamed.
    if (::lstat(from.c_str(), &src) != 0) return FailStat(from, errno);
    struct stat dst {};
    if (::lstat(to.c_str(), &dst) == 0) {
      if (!SameFile(src, dst)) return FailWith(ERROR_ALREADY_EXISTS);
      // The same file under another letter case: a rename to the name as given.
      const std::string given = ExpandWindowsPath(target);
      // Only the last part comes from the caller's text: for "C:\Data\A.TXT" it is "A.TXT", while
      // the parent stays as HostPathOf gave it.
      to = to.parent_path() / given.substr(given.find_last_of('\\') + 1);
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    // EXDEV means that source and target lie on different file systems, where rename cannot work;
    // a file is then copied and its source deleted, a folder is refused.
    if (errno != EXDEV) {
      // The source was found above, so ENOENT is put down to the target's side.
      if (errno == ENOENT) return FailMissing(to);
      return FailWithErrno();
    }
    if (S_ISDIR(src.st_mode)) return FailWith(ERROR_NOT_SAME_DEVICE);
    if (!CopyContent(from, src, to)) return false;
    // The source goes only after the copy is in place. If this unlink fails, both files exist and
    // the call reports failure.
    if (::unlink(from.c_str()) != 0) return FailWithErrno();
    return true;
  });
}

bool DeleteFile(const std::string& path) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0) return FailStat(host, errno);
    if (S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    // unlink depends on the folder's permissions, so the refusal to delete a read-only file has to
    // be made here. A link is exempt because its own mode says nothing about write protection.
    if (!S_ISLNK(st.st_mode) && IsReadOnlyMode(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    if (::unlink(host.c_str()) != 0) return FailWithErrno();
    return true;
  });
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
  // "*.*" also matches names without a dot, as on Windows, which a literal match of the pattern
  // would miss.
  if (pattern == "*" || pattern == "*.*") return true;
  if (!pattern.empty() && pattern.back() == '.') {
    // "name." and "*." stand for names without an extension.
    std::string stem = pattern;
    while (!stem.empty() && stem.back() == '.') stem.pop_back();
    // For "readme." the stem is "readme", which matches "readme" but not "readme.txt", since a
    // name with a dot is turned away first.
    return name.find('.') == std::string::npos && detail::WildcardMatch(name, stem);
  }
  return detail::WildcardMatch(name, pattern);
}

std::vector<TSearchRec> FindFiles(const std::string& pattern) {
  std::string text = pattern;
  std::replace(text.begin(), text.end(), '/', '\\');
  const auto slash = text.find_last_of('\\');
  std::string folder;
  std::string mask;
  // "C:\docs\*.txt" splits into folder "C:\docs\" and mask "*.txt"; "C:*.txt" into "C:" and
  // "*.txt"; a bare "*.txt" searches ".". A pattern that ends in a backslash has an empty mask,
  // which then becomes "*".
  if (slash != std::string::npos) {
    folder = text.substr(0, slash + 1);
    mask = text.substr(slash + 1);
  } else if (text.size() >= 2 && text[1] == ':') {
    folder = text.substr(0, 2);
    mask = text.substr(2);
  } else {
    folder = ".";
    mask = text;
  }
  if (mask.empty()) mask = "*";
  return Guarded(std::vector<TSearchRec>{}, [&] {
    const fs::path host = HostPathOf(folder);
    std::vector<TSearchRec> found;
    std::error_code ec;
    fs::directory_iterator it(host, ec);
    if (ec) {
      FailWith(ec.value() == ENOTDIR || ec.value() == ENOENT ? ERROR_PATH_NOT_FOUND
                                                             : ErrnoToWindowsError(ec.value()));
      return found;
    }
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) break;
      const std::string name = it->path().filename().string();
      if (!MatchesWildcard(name, mask)) continue;
      struct stat st {};
      // A link whose target is missing fails stat but is still listed with the data of the link
      // itself. An entry that fails both, for instance one deleted during the search, is left out.
      if (::stat(it->path().c_str(), &st) != 0 && ::lstat(it->path().c_str(), &st) != 0) continue;
      TSearchRec rec;
      rec.Name = name;
      rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
      rec.Attr = AttributesOf(it->path(), st);
      rec.Time = rtl::TimeTToDateTime(st.st_mtim.tv_sec);
      found.push_back(std::move(rec));
    }
    std::sort(found.begin(), found.end(), [](const TSearchRec& a, const TSearchRec& b) {
      const std::string ua = detail::UpperText(a.Name), ub = detail::UpperText(b.Name);
      // Names are ordered without regard to case. Two that differ only in case, which the host
      // allows, are ordered by their exact text, so the result does not depend on the order of the
      // directory.
      return ua != ub ? ua < ub : a.Name < b.Name;
    });
    // An empty result can mean no match or a failed search; the last error tells them apart, and
    // it is cleared when something was found.
    SetLastError(found.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
    return found;
  });
}

std::int64_t FileSize(const std::string& path) {
  return Guarded(std::int64_t{-1}, [&]() -> std::int64_t {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
      FailStat(host, errno);
      return -1;
    }
    if (S_ISDIR(st.st_mode)) {
      FailWith(ERROR_ACCESS_DENIED);
      return -1;
    }
    return st.st_size;
  });
}

bool FileAge(const std::string& path, rtl::TDateTime& time) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return FailStat(host, errno);
    time = rtl::TimeTToDateTime(st.st_mtim.tv_sec);
    return true;
  });
}

bool FileSetDate(const std::string& path, rtl::TDateTime time) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    // The access time is left alone, and the modification time is set to a whole second.
    const timespec times[2] = {{0, UTIME_OMIT}, {rtl::DateTimeToTimeT(time), 0}};
    if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) {
      if (errno == ENOENT) return FailMissing(host);
      return FailWithErrno();
    }
    return true;
  });
}

std::string GetCurrentDir() {
  CurrentFolder& current = Current();
  std::lock_guard lock(current.mutex);
  // The host's working directory is looked up at the first request and kept from then on, unless
  // SetCurrentDir has already set a path.
  if (current.path.empty()) {
    try {
      current.path = ToWindowsPath(fs::current_path());
    } catch (const std::exception&) {
      current.path = "C:\\";
    }
  }
  return current.path;
}

bool SetCurrentDir(const std::string& path) {
  if (path.empty()) return FailWith(ERROR_INVALID_NAME);
  std::string full = ExpandWindowsPath(path);
  if (!DirectoryExists(full)) return false;
  // The trailing backslash is dropped except for a drive root: "C:\Data\" becomes "C:\Data", while
  // "C:\" has three characters and stays, because "C:" would mean something else.
  if (full.size() > 3 && full.back() == '\\') full.pop_back();
  CurrentFolder& current = Current();
  std::lock_guard lock(current.mutex);
  current.path = full;
  return true;
}

std::string GetTempPath() {
  for (const char* name : {"TMP", "TEMP"}) {
    // TMP is tried before TEMP. A host-style value such as "/tmp" is passed over, since callers
    // are given a Windows path that ends in a backslash.
    if (auto value = GetEnvironmentVariable(name); value && IsFullWindowsPath(*value)) {
      std::string folder = ExpandWindowsPath(*value);
      if (folder.back() != '\\') folder += '\\';
      return folder;
    }
  }
  ForceDirectories("C:\\windows\\temp");
  return "C:\\WINDOWS\\TEMP\\";
}

std::string GetTempFileName(const std::string& folder, const std::string& prefix) {
  return Guarded(std::string{}, [&]() -> std::string {
    std::string windowsFolder = ExpandWindowsPath(folder);
    if (windowsFolder.back() != '\\') windowsFolder += '\\';
    const fs::path host = ToHostPath(windowsFolder);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      FailWith(ERROR_DIRECTORY);
      return {};
    }
    // At most three characters of the prefix are used: "report" with number 0x2A gives
    // "rep002A.TMP".
    const std::string start = prefix.substr(0, 3);
    static std::mt19937 random{std::random_device{}()};
    static std::mutex randomMutex;
    unsigned unique;
    {
      // The generator is shared by all threads and changes with each draw, so only the draw needs
      // the lock.
      std::lock_guard lock(randomMutex);
      unique = random() & 0xFFFF;
    }
    // Starts at a random number and steps upward, wrapping from FFFF to 0, so each 16-bit number
    // comes up once before the search gives up. Zero is skipped.
    for (unsigned attempt = 0; attempt < 0x10000; ++attempt, unique = (unique + 1) & 0xFFFF) {
      if (unique == 0) continue;
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", unique);
      const std::string name = start + hex + ".TMP";
      // O_EXCL makes the test for an existing name and the creation one step, so two callers
      // cannot get the same file. The empty file stays behind to reserve the name.
      const int fd = ::open((host / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        return windowsFolder + name;
      }
      if (errno != EEXIST) {
        FailWithErrno();
        return {};
      }
    }
    FailWith(ERROR_FILE_EXISTS);
    return {};
  });
}

namespace {

// Opens a file to read its text, refusing a folder; -1 after setting the error. Size: the size
// the file gives plus one byte, so that its end is seen without growing the text (0: unknown).
int OpenTextFile(const std::string& path, std::size_t& Size) {
  const fs::path host = HostPathOf(path);
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    FailStat(host, errno);
    return -1;
  }
  struct stat st {};
  // The type is checked on the open descriptor, because opening a folder for reading succeeds and
  // the path could point elsewhere by the time of a second lookup.
  const bool known = ::fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    FailWith(ERROR_ACCESS_DENIED);
    return -1;
  }
  Size = known && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 0;
  return fd;
}

}  // namespace

std::optional<std::string> ReadFileText(const std::string& path) {
  return Guarded(std::optional<std::string>{}, [&]() -> std::optional<std::string> {
    std::size_t size = 0;
    const int fd = OpenTextFile(path, size);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text = ReadFrom(fd, 0, size);
    ::close(fd);
    return text;
  });
}

std::optional<TLargeText> ReadLargeFileText(const std::string& path) {
  return Guarded(std::optional<TLargeText>{}, [&]() -> std::optional<TLargeText> {
    std::size_t size = 0;
    const int fd = OpenTextFile(path, size);
    if (fd < 0) return std::nullopt;
    // A file without a size or one that has grown meanwhile is read on as ReadFileText reads.
    TLargeText text(size);
    std::size_t used = 0;
    while (used < text.size()) {
      const ssize_t n =
          ::pread(fd, text.data() + used, text.size() - used, static_cast<off_t>(used));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error = errno;
        ::close(fd);
        FailWithErrno(error);
        return std::nullopt;
      }
      if (n == 0) break;
      used += static_cast<std::size_t>(n);
    }
    // Spare room means that the end was reached, and the text is cut to what was read. A full
    // buffer, or one of size 0, proves nothing about the end, so reading continues below.
    if (used < text.size()) {
      ::close(fd);
      text.Shorten(used);
      return text;
    }
    std::optional<std::string> rest = ReadFrom(fd, static_cast<off_t>(used));
    ::close(fd);
    if (!rest) return std::nullopt;
    // The part already read and the rest are joined in a new buffer of the exact total size.
    TLargeText whole(used + rest->size());
    if (used) std::memcpy(whole.data(), text.data(), used);
    if (!rest->empty()) std::memcpy(whole.data() + used, rest->data(), rest->size());
    return whole;
  });
}

bool WriteFileText(const std::string& path, const std::string& text) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    bool exists = false;
    if (!CheckReplaceable(host, exists)) return false;
    struct stat old {};
    // An existing file keeps its mode. A new one gets what an ordinary create would give, for
    // example 0644 under umask 022, because the temporary file starts with owner-only access.
    const mode_t mode = exists && ::stat(host.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                                  : (0666 & ~ProcessUmask());
    std::string tempName;
    const int fd = CreateTempBeside(host, tempName);
    if (fd < 0) return FailWithErrno();
    // fsync comes before the rename so that the new name does not reach the disk ahead of its
    // content. The chain stops at the first failure, which leaves that step's errno to be saved.
    bool ok = WriteAll(fd, text.data(), text.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      error = errno;
    }
    if (ok && ::rename(tempName.c_str(), host.c_str()) != 0) {
      ok = false;
      error = errno;
    }
    if (!ok) {
      ::unlink(tempName.c_str());
      return FailWithErrno(error);
    }
    return true;
  });
}

// Writes in place at the end instead of through a temporary file, so if a write fails, the part
// already written remains. The file is created when missing.
bool AppendFileText(const std::string& path, const std::string& text) {
  return Guarded(false, [&] {
    const fs::path host = HostPathOf(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || IsReadOnlyMode(st.st_mode)))
      return FailWith(ERROR_ACCESS_DENIED);
    const int fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return FailStat(host, errno);
    bool ok = WriteAll(fd, text.data(), text.size());
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      error = errno;
    }
    return ok ? true : FailWithErrno(error);
  });
}

// Returns an object that owns the open descriptor, or null with the last error set. The lock
// attempt does not wait and its result is ignored, so a file locked by another process still
// opens.
std::unique_ptr<TReadOnlyFile> TReadOnlyFile::Open(const std::string& path) {
  return Guarded(std::unique_ptr<TReadOnlyFile>(), [&]() -> std::unique_ptr<TReadOnlyFile> {
    const fs::path host = HostPathOf(path);
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      FailStat(host, errno);
      return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      FailWith(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    ::flock(fd, LOCK_SH | LOCK_NB);  // advisory: a writer that locks sees the file in use
    return std::unique_ptr<TReadOnlyFile>(new TReadOnlyFile(fd));
  });
}

// Closing the descriptor also gives up the shared lock taken in Open.
TReadOnlyFile::~TReadOnlyFile() { ::close(fd_); }

// Starts from offset 0 at each call without moving the file position, so repeated calls read the
// whole file again and see changes made in between.
std::optional<std::string> TReadOnlyFile::ReadAll() const { return ReadFrom(fd_, 0); }

}  // namespace win
