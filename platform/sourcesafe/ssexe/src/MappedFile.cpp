/*
 * Gives a file's content as one block of memory, by mapping it or, where that does not work, by
 * reading it into copy_. Either way data_ and size_ describe the result; mapping_ is set only for
 * a mapping, which tells the destructor whether to unmap.
 */
#include "MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CommandLine.h"

namespace ssexe {

TMappedFile::TMappedFile(const std::filesystem::path& hostPath, const std::string& name) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  auto failure = [&](int error) {
    return ECommandError("Cannot read " + name + ": " + std::strerror(error));
  };
  if (fd < 0) throw failure(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close may change errno, so the reason is saved first.
    const int error = errno;
    ::close(fd);
    throw failure(error);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw failure(EISDIR);
  }
  // A mapping of length zero fails, so a file that reports size 0 is read instead.
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    void* mapping = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                           MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping != MAP_FAILED) {
      ::close(fd);
      mapping_ = mapping;
      data_ = static_cast<const char*>(mapping);
      size_ = static_cast<std::size_t>(info.st_size);
      return;
    }
  }
  // Not a plain file, or one that cannot be mapped: read it to its end.
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw failure(error);
    }
    copy_.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Set only after the last append, since appending may move the buffer.
  data_ = copy_.data();
  size_ = copy_.size();
}

TMappedFile::~TMappedFile() {
  if (mapping_) ::munmap(mapping_, size_);
}

}  // namespace ssexe
