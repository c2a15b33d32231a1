#include "FolderIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "WinText.h"
#include "rtl/Strings.h"

namespace win::detail {

namespace {

constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// A folder and the files watched in it share one watch (a watch is per folder): masks are added.
constexpr std::uint32_t kWatchMask = kNameEvents | IN_ONLYDIR | IN_MASK_ADD;
constexpr std::uint32_t kFileWatchMask =
    kWatchMask | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// Set in a child made by fork: the inherited queue is its parent's as well.
std::atomic<bool> forked{false};
void OnFork() { forked = true; }

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

std::string Folded(std::string_view name) { return rtl::AnsiLowerCase(name); }

}  // namespace

FolderIndex& FolderIndex::Instance() {
  // Never destroyed: path mapping from other static destructors stays valid.
  static auto* index = new FolderIndex();
  return *index;
}

FolderIndex::~FolderIndex() { Reset(); }

void FolderIndex::Reset() {
  if (inotify_ >= 0) ::close(inotify_);  // drops every watch with it
  inotify_ = -1;
  folders_.clear();
  watched_.clear();
  files_.clear();
}

bool FolderIndex::Open() {
  if (inotify_ >= 0) return true;
  if (unusable_) return false;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) {
    unusable_ = true;  // no instance left for this user, or no inotify: read folders instead
    return false;
  }
  static const bool registered = ::pthread_atfork(nullptr, nullptr, OnFork) == 0;
  (void)registered;
  return true;
}

void FolderIndex::Unwatch(int watch) {
  if (watched_.count(watch)) return;
  for (const FileWatch& file : files_)
    if (file.watch == watch) return;
  ::inotify_rm_watch(inotify_, watch);
}

std::string FolderIndex::BestOf(const std::vector<std::string>& names, std::string_view part) {
  std::string best;
  for (const std::string& name : names)
    if (rtl::SameText(name, part) && (best.empty() || name < best)) best = name;
  return best;
}

std::uint64_t FolderIndex::FileStamp(const std::string& folder, std::string_view name) {
  std::lock_guard lock(mutex_);
  if (forked.exchange(false)) Reset();
  if (inotify_ >= 0) ApplyQueuedChanges();
  for (const FileWatch& file : files_)
    if (file.folder == folder && file.name == name) return file.stamp;
  if (!Open()) return 0;
  // Watched from now on: a change after this is queued, so what the caller reads next is kept
  // under this number no longer than until the next call.
  const int watch = ::inotify_add_watch(inotify_, folder.c_str(), kFileWatchMask);
  if (watch < 0) return 0;
  if (files_.size() >= kMaxFiles) {
    const int oldest = files_.front().watch;
    files_.erase(files_.begin());
    if (oldest != watch) Unwatch(oldest);
  }
  files_.push_back({folder, std::string(name), watch, ++clock_});
  return files_.back().stamp;
}

bool FolderIndex::Indexed(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  return !forked && inotify_ >= 0 && folders_.count(folder.native()) != 0;
}

std::string FolderIndex::Find(const std::filesystem::path& folder, const struct stat& folderStat,
                              std::string_view part, bool exact) {
  std::lock_guard lock(mutex_);
  if (forked.exchange(false)) Reset();
  if (inotify_ >= 0) {
    const auto it = folders_.find(folder.native());
    if (it != folders_.end()) {
      // The path may lead to another folder now (a parent renamed): the watch follows the old one.
      if (folderStat.st_dev == it->second.device && folderStat.st_ino == it->second.inode) {
        it->second.lastUse = ++clock_;
        const auto names = it->second.byFolded.find(Folded(part));
        if (names == it->second.byFolded.end()) return {};
        if (exact &&
            std::find(names->second.begin(), names->second.end(), part) != names->second.end())
          return std::string(part);
        return BestOf(names->second, part);
      }
      Forget(folder.native(), true);
    }
  }

  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string best;
  bool found = false;  // part itself, as written
  std::size_t count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsDotOrDotDot(entry->d_name)) continue;
    ++count;
    const std::string_view name = entry->d_name;
    if (found) continue;
    if (exact && name == part) {
      best = name;
      found = true;
    } else if (rtl::SameText(name, part) && (best.empty() || name < best)) {
      best = name;
    }
  }
  ::closedir(dir);
  if (count >= kMinNames) Index(folder);
  return best;
}

void FolderIndex::Index(const std::filesystem::path& folder) {
  if (!Open()) return;
  if (folders_.size() >= kMaxFolders) {
    const auto oldest = std::min_element(folders_.begin(), folders_.end(), [](auto& a, auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    Forget(oldest->first, true);
  }

  // The watch goes on the folder this descriptor holds, and the names are read from the same
  // descriptor after the watch is in place: every change the listing misses is queued.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  const int watch = ::fstat(fd, &st) == 0 ? ::inotify_add_watch(inotify_, self, kWatchMask) : -1;
  if (watch < 0) {  // no /proc, or the user's watches are used up
    ::close(fd);
    return;
  }
  // The same folder reached by another path shares the watch: it moves to this path.
  if (const auto other = watched_.find(watch); other != watched_.end())
    Forget(std::string(other->second), false);
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    Unwatch(watch);
    return;
  }
  Listing listing;
  listing.device = st.st_dev;
  listing.inode = st.st_ino;
  listing.watch = watch;
  listing.lastUse = ++clock_;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsDotOrDotDot(entry->d_name)) continue;
    listing.byFolded[Folded(entry->d_name)].emplace_back(entry->d_name);
  }
  ::closedir(dir);
  watched_[watch] = folder.native();
  folders_[folder.native()] = std::move(listing);
}

void FolderIndex::Forget(const std::string& folder, bool removeWatch) {
  const auto it = folders_.find(folder);
  if (it == folders_.end()) return;
  const int watch = it->second.watch;
  watched_.erase(watch);
  folders_.erase(it);
  if (removeWatch) Unwatch(watch);
}

void FolderIndex::FileEvent(const inotify_event& event) {
  for (auto file = files_.begin(); file != files_.end();) {
    if (file->watch != event.wd) {
      ++file;
    } else if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
      // The folder is gone from its path: the next FileStamp watches what the path leads to.
      const int watch = file->watch;
      file = files_.erase(file);
      if (!(event.mask & IN_IGNORED)) Unwatch(watch);
    } else {
      if (event.len != 0 && file->name == event.name) file->stamp = ++clock_;
      ++file;
    }
  }
}

void FolderIndex::ApplyQueuedChanges() {
  alignas(inotify_event) char buffer[16384];
  while (true) {
    const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      Reset();  // the queue cannot be read: nothing indexed can be trusted
      return;
    }
    for (const char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      p += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {  // changes were lost
        Reset();
        return;
      }
      FileEvent(*event);
      const auto watched = watched_.find(event->wd);
      if (watched == watched_.end()) continue;
      if (event->mask & IN_IGNORED) {  // the folder was deleted or its file system unmounted
        Forget(std::string(watched->second), false);
        continue;
      }
      if (event->len == 0 || !(event->mask & kNameEvents)) continue;
      const std::string name = event->name;
      auto& byFolded = folders_[watched->second].byFolded;
      const auto bucket = byFolded.try_emplace(Folded(name)).first;
      auto& names = bucket->second;
      const auto existing = std::find(names.begin(), names.end(), name);
      if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && existing == names.end())
        names.push_back(name);
      else if ((event->mask & (IN_DELETE | IN_MOVED_FROM)) && existing != names.end())
        names.erase(existing);
      if (names.empty()) byFolded.erase(bucket);  // temporary files come and go by the thousand
    }
    // A read that left room for the longest event found the queue empty: no need to ask again.
    if (static_cast<std::size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer) return;
  }
}

}  // namespace win::detail
