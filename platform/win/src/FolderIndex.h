#pragma once
// The case-insensitive look-up of a name in a host folder, as path mapping needs it for every name
// that does not exist as written. Reading the folder each time costs a pass over all its names,
// so filling a folder of n files costs n² reads. Large folders are therefore read once and kept
// up to date by an inotify watch: the kernel queues every creation, deletion and rename in the
// folder (by any process) before that call returns, and each look-up applies the queued changes
// first, so it answers exactly as a fresh read would. Small folders, and any folder the index
// cannot watch, are read each time.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win::detail {

class FolderIndex {
 public:
  // The one index of this process.
  static FolderIndex& Instance();

  FolderIndex() = default;
  ~FolderIndex();
  FolderIndex(const FolderIndex&) = delete;
  FolderIndex& operator=(const FolderIndex&) = delete;

  // The name in folder that equals part without regard to case, the first in sorted order when
  // several do; empty when there is none (or the folder cannot be read). folderStat is a stat of
  // folder made by the caller just before: it tells whether the path still leads to the folder
  // that is indexed under it.
  std::string Match(const std::filesystem::path& folder, const struct stat& folderStat,
                    std::string_view part);

  // Folders with fewer names than this are read on every look-up.
  static constexpr std::size_t kMinNames = 64;
  // At most this many folders are watched; the least recently used one goes first.
  static constexpr std::size_t kMaxFolders = 64;

 private:
  struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    int watch = -1;
    std::uint64_t lastUse = 0;
    std::unordered_map<std::string, std::vector<std::string>> byFolded;
  };

  void Reset();
  void ApplyQueuedChanges();
  void Forget(const std::string& folder, bool removeWatch);
  void Index(const std::filesystem::path& folder);
  static std::string BestOf(const std::vector<std::string>& names, std::string_view part);

  std::mutex mutex_;
  int inotify_ = -1;
  bool unusable_ = false;  // inotify cannot be had here: always read folders
  std::uint64_t clock_ = 0;
  std::unordered_map<std::string, Listing> folders_;  // by host path
  std::unordered_map<int, std::string> watched_;      // watch -> host path
};

}  // namespace win::detail
