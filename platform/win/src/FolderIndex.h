#pragma once
// The case-insensitive look-up of a name in a host folder, as path mapping needs it for every name
// that does not exist as written. Reading the folder each time costs a pass over all its names,
// so filling a folder of n files costs n² reads. Large folders are therefore read once and kept
// up to date by an inotify watch: the kernel queues every creation, deletion and rename in the
// folder (by any process) before that call returns, and each look-up applies the queued changes
// first, so it answers exactly as a fresh read would. Small folders, and any folder the index
// cannot watch, are read each time.

#include <sys/inotify.h>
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

  // Applies the changes queued since the last call; one path look-up calls it once, first: what
  // Find answers after it is what a fresh read of the folders would give at that moment. Returns
  // a number that moves on whenever the file name in folder may have changed (created, written,
  // deleted, renamed) until then; 0 when the folder cannot be watched, and then the caller must
  // look at the file itself. The number never comes back for another state, so a
  // caller keeps what it read from the file under the number it had before reading it. The watch
  // follows the folder, not its path: a parent folder renamed is not seen.
  std::uint64_t FileStamp(const std::string& folder, std::string_view name);

  // Whether folder is indexed now: then Find answers for it without reading the folder.
  bool Indexed(const std::filesystem::path& folder);

  // The name in folder that stands for part, as of the last FileStamp: part itself when it exists
  // as written (exact is true), else the first name in sorted order that equals it without regard
  // to case; empty when there is none (or the folder cannot be read). folderStat is a stat of
  // folder made by the caller after FileStamp: it tells whether the path still leads to the
  // folder that is indexed under it.
  std::string Find(const std::filesystem::path& folder, const struct stat& folderStat,
                   std::string_view part, bool exact);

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

  struct FileWatch {
    std::string folder;  // host path
    std::string name;
    int watch = -1;
    std::uint64_t stamp = 0;
  };

  void Reset();
  void ApplyQueuedChanges();
  void FileEvent(const inotify_event& event);
  bool Open();
  // Watches are shared by an indexed folder and the files watched in it: removed with the last.
  void Unwatch(int watch);
  void Forget(const std::string& folder, bool removeWatch);
  void Index(const std::filesystem::path& folder);
  static std::string BestOf(const std::vector<std::string>& names, std::string_view part);

  std::mutex mutex_;
  int inotify_ = -1;
  bool unusable_ = false;  // inotify cannot be had here: always read folders
  std::uint64_t clock_ = 0;
  std::unordered_map<std::string, Listing> folders_;  // by host path
  std::unordered_map<int, std::string> watched_;      // watch -> host path
  std::vector<FileWatch> files_;                      // a few, least recently added first
  static constexpr std::size_t kMaxFiles = 8;
};

}  // namespace win::detail
