#include "LocalFiles.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Clock.h"
#include "Store.h"

namespace sourcesafe {

namespace {

[[noreturn]] void FileError(const std::string& what, const std::filesystem::path& file, int error) {
  Raise(kLocalFileError, "Cannot " + what + " " + file.string() + ": " + std::strerror(error));
}

std::string RandomHex() {
  unsigned char bytes[6];
  randombytes_buf(bytes, sizeof bytes);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

void WriteAll(int fd, const std::string& content, const std::filesystem::path& file) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      FileError("write", file, errno);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<std::string> ReadLocalFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    FileError("read", file, errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    if (error == EISDIR) return std::nullopt;
    FileError("read", file, error);
  }
  std::string content;
  content.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (true) {
    if (got == content.size()) content.resize(content.size() + 65536);
    ssize_t n = ::read(fd, content.data() + got, content.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      FileError("read", file, error);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  content.resize(got);
  return content;
}

bool IsLocalFileWritable(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return (info.st_mode & S_IWUSR) != 0;
}

std::optional<TDateTime> LocalFileTime(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FromUnixSeconds(static_cast<double>(info.st_mtim.tv_sec) +
                         static_cast<double>(info.st_mtim.tv_nsec) / 1e9);
}

void SetLocalFileReadOnly(const std::filesystem::path& file, bool readOnly) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) FileError("change the attributes of", file, errno);
  mode_t mode = info.st_mode & 07777;
  mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(file.c_str(), mode) != 0) FileError("change the attributes of", file, errno);
}

void RemoveLocalFile(const std::filesystem::path& file) {
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) FileError("delete", file, errno);
}

namespace {

// Prepared files held open (unnamed until their commit) at once in this process; more go to named
// temporary files, so that a batch of thousands of files does not run out of descriptors.
constexpr int kMaxOpenPrepared = 128;
std::atomic<int> openPrepared{0};

int OpenUnnamed(const std::filesystem::path& folder) {
  // An unnamed file is named through its /proc link where the kernel refuses its descriptor
  // (LinkUnnamed): without /proc, the named temporary file is used.
  static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
  if (!linkable) {
    errno = ENOTSUP;
    return -1;
  }
  if (openPrepared.fetch_add(1) >= kMaxOpenPrepared) {
    openPrepared.fetch_sub(1);
    errno = EMFILE;
    return -1;
  }
  const int fd =
      ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) openPrepared.fetch_sub(1);
  return fd;
}

// Gives the unnamed file fd the name to. Linux 6.10 and later let the file's owner link it by
// its descriptor; earlier ones only a process that may read any folder, and everyone else goes
// through its /proc link, which costs a path look-up more. An earlier kernel answers ENOENT, as
// a missing folder does: what the /proc link then does tells the two apart.
int LinkUnnamed(int fd, const std::filesystem::path& to) {
  static std::atomic<bool> byDescriptor{true};
  if (byDescriptor.load(std::memory_order_relaxed)) {
    if (::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT) return -1;
  }
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  const int result = ::linkat(AT_FDCWD, self, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
  if (result == 0) byDescriptor.store(false, std::memory_order_relaxed);
  return result;
}

}  // namespace

TPreparedFile::TPreparedFile(const std::filesystem::path& target, const std::string& content,
                             bool readOnly, std::optional<TDateTime> time,
                             std::optional<unsigned> mode)
    : target_(target) {
  std::filesystem::path folder = target.parent_path();
  // Where the file system allows, the content goes into an unnamed file in the target's folder,
  // which gets its name at the commit: one change of the folder instead of a create and a rename.
  int fd = OpenUnnamed(folder);
  if (fd < 0 && errno == ENOENT) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) FileError("create the folder", folder, error.value());
    fd = OpenUnnamed(folder);
  }
  if (fd >= 0) {
    unnamed_ = fd;
  } else {
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) FileError("create the folder", folder, error.value());
    temp_ = folder / ("." + target.filename().string() + ".ss" + RandomHex() + ".tmp");
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) FileError("write", target, errno);
  }
  try {
    // No fsync: the rename already guarantees that a crashed process leaves the old or the new
    // file, and local copies can always be fetched again.
    WriteAll(fd, content, target);
    if (time) {
      double seconds = ToUnixSeconds(*time);
      struct timespec times[2];
      times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(std::floor(seconds));
      times[0].tv_nsec = times[1].tv_nsec =
          static_cast<long>((seconds - std::floor(seconds)) * 1e9);
      if (::futimens(fd, times) != 0) FileError("set the time of", target, errno);
    }
    const mode_t bits = mode ? static_cast<mode_t>(*mode) : (readOnly ? 0444 : 0644);
    if (::fchmod(fd, bits) != 0) FileError("write", target, errno);
  } catch (...) {
    if (unnamed_ < 0) ::close(fd);
    Discard();
    throw;
  }
  if (unnamed_ < 0) ::close(fd);
}

void TPreparedFile::Discard() {
  if (unnamed_ >= 0) {
    ::close(unnamed_);  // an unnamed file goes with its last descriptor
    unnamed_ = -1;
    openPrepared.fetch_sub(1);
  } else if (!temp_.empty()) {
    ::unlink(temp_.c_str());
  }
}

TPreparedFile::~TPreparedFile() {
  if (!committed_) Discard();
}

void TPreparedFile::Commit() {
  if (unnamed_ >= 0) {
    if (LinkUnnamed(unnamed_, target_) == 0) {
      Discard();
      committed_ = true;
      return;
    }
    // The target exists (its old copy is replaced in one step below), or /proc is missing: the
    // file gets a temporary name first.
    const int error = errno;
    temp_ =
        target_.parent_path() / ("." + target_.filename().string() + ".ss" + RandomHex() + ".tmp");
    if (LinkUnnamed(unnamed_, temp_) != 0) {
      temp_.clear();
      FileError("replace", target_, error == EEXIST ? errno : error);
    }
    ::close(unnamed_);
    unnamed_ = -1;
    openPrepared.fetch_sub(1);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) FileError("replace", target_, errno);
  committed_ = true;
}

}  // namespace sourcesafe
