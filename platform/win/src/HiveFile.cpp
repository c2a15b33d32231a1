#include "HiveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "win/Environment.h"

namespace win {

RTL_DEFINE_ABSTRACT_CLASS(EHiveWriteError, ERegistryException)

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  bool Valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string ErrorText(int error) { return std::strerror(error); }

[[noreturn]] void FailWrite(const std::filesystem::path& path, const std::string& what, int error) {
  throw EHiveWriteError("Cannot write registry file " + path.string() + ": " + what + ": " +
                        ErrorText(error));
}

// Reads the whole file behind fd; false on a read error (errno set).
bool ReadAll(int fd, std::string& text) {
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

const char* RootName(HKEY root) {
  switch (root) {
    case HKEY_CURRENT_USER:
      return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
    case HKEY_CLASSES_ROOT:
      return "HKEY_LOCAL_MACHINE";
  }
  throw ERegistryException("Unknown root key");
}

// The temporary files of a hive start with this; a writer killed before its rename leaves one.
std::string TemporaryPrefix(const std::filesystem::path& hive) {
  std::string prefix = ".";  // built by appending: GCC 12 warns falsely about "." + string at -O3
  prefix += hive.filename().string();
  prefix += ".tmp";
  return prefix;
}

// Runs under the exclusive lock, so no other writer is between creating and renaming its file.
void RemoveAbandonedTemporaries(const std::filesystem::path& hive) {
  DIR* dir = ::opendir(hive.parent_path().c_str());
  if (!dir) return;
  const std::string prefix = TemporaryPrefix(hive);
  while (dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

HiveFile& HiveFile::For(HKEY root) {
  static std::mutex mutex;
  // Never destroyed: registry access from other static destructors stays valid.
  static auto& files = *new std::map<std::string, std::unique_ptr<HiveFile>>();
  // The file found last for each root, with the prefix it was found under: every key opened
  // asks, and the prefix hardly ever changes.
  struct Recent {
    std::string prefix;
    HiveFile* file = nullptr;
  };
  static Recent recent[2];
  const bool user = root == HKEY_CURRENT_USER;
  const char* rootName = RootName(root);
  std::string prefix = EnvironmentPrefixText();
  std::lock_guard lock(mutex);
  Recent& last = recent[user ? 0 : 1];
  if (last.file && last.prefix == prefix) return *last.file;
  std::filesystem::path path =
      std::filesystem::path(prefix) / "registry" / (std::string(rootName) + ".reg");
  auto& file = files[path.string()];
  if (!file) file = std::make_unique<HiveFile>(std::move(path), rootName);
  last = Recent{std::move(prefix), file.get()};
  return *file;
}

HiveFile::HiveFile(std::filesystem::path path, std::string rootName)
    : path_(std::move(path)), rootName_(std::move(rootName)) {}

HiveFile::~HiveFile() {
  if (writeCount_) ::munmap(const_cast<std::uint64_t*>(writeCount_), sizeof(std::uint64_t));
}

std::filesystem::path HiveFile::LockPath() const { return path_.string() + ".lock"; }

std::uint64_t HiveFile::WriteCount() const {
  return writeCount_ ? __atomic_load_n(writeCount_, __ATOMIC_ACQUIRE) : 0;
}

void HiveFile::MapWriteCount() {
  mapTried_ = true;
  countKnown_ = false;
  if (writeCount_) ::munmap(const_cast<std::uint64_t*>(writeCount_), sizeof(std::uint64_t));
  writeCount_ = nullptr;
  // A hive written before counts were kept, or by another program, has no count yet: a reader
  // that may write the folder starts it. Writers and readers only ever lengthen the file, so the
  // mapped count stays within it.
  const std::string lockPath = LockPath();
  FileDescriptor fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.Valid()) fd.Reset(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) return;
  if (st.st_size < static_cast<off_t>(sizeof(std::uint64_t)) &&
      (::ftruncate(fd.Get(), sizeof(std::uint64_t)) != 0 || ::fstat(fd.Get(), &st) != 0 ||
       st.st_size < static_cast<off_t>(sizeof(std::uint64_t))))
    return;
  void* map = ::mmap(nullptr, sizeof(std::uint64_t), PROT_READ, MAP_SHARED, fd.Get(), 0);
  if (map != MAP_FAILED) writeCount_ = static_cast<const std::uint64_t*>(map);
}

void HiveFile::CountWrite(int lockFd) {
  struct stat st {};
  if (::fstat(lockFd, &st) != 0) return;
  if (st.st_size < static_cast<off_t>(sizeof(std::uint64_t)) &&
      ::ftruncate(lockFd, sizeof(std::uint64_t)) != 0)
    return;  // readers then see the change at their next Read()
  void* map = ::mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, lockFd, 0);
  if (map == MAP_FAILED) return;
  __atomic_fetch_add(static_cast<std::uint64_t*>(map), 1, __ATOMIC_RELEASE);
  ::munmap(map, sizeof(std::uint64_t));
}

std::shared_ptr<const RegistryHive> HiveFile::Read() {
  std::lock_guard lock(cacheMutex_);
  if (!mapTried_) MapWriteCount();
  for (bool again = true;; again = false) {
    // The count is taken before the file is checked, so a write that ends later moves it past
    // cachedCount_.
    const bool mapped = writeCount_ != nullptr;
    const std::uint64_t count = WriteCount();
    const bool wasCached = cached_, trusted = countKnown_;
    const Identity previous = cachedIdentity_;
    const std::uint64_t previousCount = cachedCount_;
    wroteHere_ = false;
    auto hive = ReadFile();
    cachedCount_ = count;
    countKnown_ = mapped && cached_;
    const bool changed = !cached_ || cachedIdentity_ != previous;
    if (!again || !wasCached || !changed || (mapped && (!trusted || count != previousCount)))
      return hive;
    // The file changed without its count moving here: written by another program, or the lock
    // file was made or replaced since it was mapped. Map it again and check the file once more
    // after taking the count from it.
    MapWriteCount();
  }
}

std::shared_ptr<const RegistryHive> HiveFile::Current() {
  {
    std::lock_guard lock(cacheMutex_);
    if (countKnown_ && !wroteHere_ && WriteCount() == cachedCount_) return cachedHive_;
  }
  return Read();
}

std::shared_ptr<const RegistryHive> HiveFile::ReadFile() {
  const auto identityOf = [](const struct stat& st) {
    return Identity{
        static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
        static_cast<unsigned long long>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  };

  struct stat& st = fileStat_;
  fileExisted_ = ::stat(path_.c_str(), &st) == 0;
  if (!fileExisted_) {
    if (errno != ENOENT && errno != ENOTDIR)
      throw ERegistryException("Cannot read registry file " + path_.string() + ": " +
                               ErrorText(errno));
    if (!cached_ || cachedIdentity_ != Identity{}) {
      cachedHive_ = std::make_shared<const RegistryHive>(rootName_);
      cachedIdentity_ = Identity{};
      cached_ = true;
    }
    return cachedHive_;
  }
  if (cached_ && identityOf(st) == cachedIdentity_) return cachedHive_;

  // Writers replace the file by renaming a complete one over it, so whatever file this opens is
  // whole; its identity is taken from the descriptor, not from the stat above.
  FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno == ENOENT) {  // deleted since the stat
      cached_ = false;
      return std::make_shared<const RegistryHive>(rootName_);
    }
    throw ERegistryException("Cannot read registry file " + path_.string() + ": " +
                             ErrorText(errno));
  }
  std::string text;
  if (::fstat(fd.Get(), &st) != 0 || !ReadAll(fd.Get(), text))
    throw ERegistryException("Cannot read registry file " + path_.string() + ": " +
                             ErrorText(errno));
  cachedHive_ =
      std::make_shared<const RegistryHive>(RegistryHive::Parse(text, rootName_, path_.string()));
  cachedIdentity_ = identityOf(st);
  cached_ = true;
  return cachedHive_;
}

namespace {

// The file's write bit is its read-only attribute, so it counts for root too.
bool FileIsWritable(const std::filesystem::path& path, const struct stat& st) {
  if (!(st.st_mode & S_IWUSR)) return false;
  const uid_t user = ::geteuid();
  return user == 0 || user == st.st_uid || ::access(path.c_str(), W_OK) == 0;
}

bool SameFileState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mode == b.st_mode &&
         a.st_uid == b.st_uid && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

bool HiveFile::CanWrite() {
  struct stat file {};
  {
    std::lock_guard lock(cacheMutex_);
    if (fileExisted_ && writableKnown_ && SameFileState(fileStat_, writableStat_)) return true;
    if (fileExisted_ && !FileIsWritable(path_, fileStat_)) return false;
    file = fileStat_;
  }
  // A folder that does not exist yet will be created in the nearest one that does.
  std::filesystem::path folder = path_.parent_path();
  while (::access(folder.c_str(), W_OK) != 0) {
    if (errno != ENOENT || !folder.has_relative_path()) return false;
    folder = folder.parent_path();
  }
  // Only a yes for an existing file is kept: a folder made read-only later still fails the write
  // itself with a clear error.
  std::lock_guard lock(cacheMutex_);
  if (fileExisted_ && SameFileState(file, fileStat_)) {
    writableStat_ = file;
    writableKnown_ = true;
  }
  return true;
}

// Every replacement sets the new file's modification time past the old one's, so that (inode, size,
// modification time) never repeats even when the file system's clock is coarse and an inode number
// is reused: a reader's cached identity then always tells versions apart.
void HiveFile::Modify(const std::function<bool(RegistryHive&)>& change) {
  const std::filesystem::path folder = path_.parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) FailWrite(path_, "cannot create the folder", error.value());

  // The lock file stays beside the hive; the lock itself dies with its process.
  FileDescriptor lockFd(::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!lockFd.Valid()) FailWrite(path_, "cannot open the lock file", errno);
  while (::flock(lockFd.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) FailWrite(path_, "cannot lock", errno);
  }

  RegistryHive hive(rootName_);
  struct stat old {};
  bool existed = false;
  {
    FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Valid()) {
      std::string text;
      if (::fstat(fd.Get(), &old) != 0 || !ReadAll(fd.Get(), text))
        FailWrite(path_, "cannot read it", errno);
      hive = RegistryHive::Parse(text, rootName_, path_.string());
      if (!FileIsWritable(path_, old)) FailWrite(path_, "the hive is read-only", EACCES);
      existed = true;
    } else if (errno != ENOENT) {
      FailWrite(path_, "cannot read it", errno);
    }
  }

  if (!change(hive)) return;
  const std::string text = hive.Serialize();

  RemoveAbandonedTemporaries(path_);
  std::string temporary = (folder / (TemporaryPrefix(path_) + "XXXXXX")).string();
  FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.Valid()) FailWrite(path_, "cannot create a temporary file", errno);
  const auto discard = [&](const std::string& what) {
    const int savedErrno = errno;
    ::unlink(temporary.c_str());
    FailWrite(path_, what, savedErrno);
  };

  if (!WriteAll(out.Get(), text)) discard("cannot write the temporary file");
  if (::fchmod(out.Get(), existed ? (old.st_mode & 07777) : 0644) != 0) discard("cannot set mode");
  timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[0].tv_sec = 0;
  ::clock_gettime(CLOCK_REALTIME, &times[1]);
  if (existed) {
    timespec next = old.st_mtim;
    if (++next.tv_nsec == 1000000000) {
      next.tv_nsec = 0;
      ++next.tv_sec;
    }
    if (times[1].tv_sec < next.tv_sec ||
        (times[1].tv_sec == next.tv_sec && times[1].tv_nsec < next.tv_nsec))
      times[1] = next;
  }
  if (::futimens(out.Get(), times) != 0) discard("cannot set the modification time");
  if (existed) {  // a file system with coarse time stamps may have dropped the nanosecond
    struct stat now {};
    if (::fstat(out.Get(), &now) != 0) discard("cannot read the modification time");
    if (now.st_mtim.tv_sec < old.st_mtim.tv_sec ||
        (now.st_mtim.tv_sec == old.st_mtim.tv_sec && now.st_mtim.tv_nsec <= old.st_mtim.tv_nsec)) {
      times[1] = timespec{old.st_mtim.tv_sec + 1, 0};
      if (::futimens(out.Get(), times) != 0) discard("cannot set the modification time");
    }
  }
  if (::fsync(out.Get()) != 0) discard("cannot flush the temporary file");
  // The folder is not synced after the rename: a power loss may then undo the last change, but
  // it leaves the old or the new file whole, and syncing would double the cost of every write.
  if (::rename(temporary.c_str(), path_.c_str()) != 0) discard("cannot replace the hive");
  CountWrite(lockFd.Get());
  // This process's own mapping may be of a lock file since replaced: check the file next time.
  std::lock_guard lock(cacheMutex_);
  wroteHere_ = true;
}

}  // namespace win
