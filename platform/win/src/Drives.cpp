#include "win/Drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "FolderIndex.h"
#include "WinText.h"
#include "rtl/Strings.h"
#include "win/Environment.h"
#include "win/Errors.h"
#include "win/Files.h"

namespace fs = std::filesystem;

namespace win {

namespace {

const char* const kDrivesFile = "drives.ini";

// The parsed drives.ini, re-read when the prefix or the file changes. While the prefix folder is
// watched, the watch's stamp tells that the file is unchanged without looking at it.
struct DriveCache {
  std::mutex mutex;
  std::string prefix;
  std::uint64_t stamp = 0;  // the watch's stamp when the file was last looked at; 0: none
  bool fileExisted = false;
  timespec mtime{};
  timespec ctime{};
  ino_t inode = 0;
  off_t size = -1;
  bool valid = false;
  std::shared_ptr<const std::map<char, fs::path>> drives;  // shared: callers copy no paths
};

DriveCache& Cache() {
  static DriveCache cache;
  return cache;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

char DriveLetter(char letter) {
  return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::map<char, fs::path> DefaultDrives(const fs::path& prefix) {
  return {{'C', prefix / "drive_c"}, {'Z', fs::path("/")}};
}

std::map<char, fs::path> ParseDrives(const std::string& text, const fs::path& prefix) {
  std::map<char, fs::path> drives;
  bool inDrives = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed.front() == '[') {
      const auto close = trimmed.find(']');
      inDrives = close != std::string::npos &&
                 rtl::SameText(Trim(std::string_view(trimmed).substr(1, close - 1)), "Drives");
      continue;
    }
    if (!inDrives) continue;
    const auto eq = trimmed.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(std::string_view(trimmed).substr(0, eq));
    if (key.size() == 2 && key[1] == ':') key.pop_back();
    const std::string value = Trim(std::string_view(trimmed).substr(eq + 1));
    if (key.size() != 1 || !IsDriveLetter(key[0]) || value.empty()) continue;
    fs::path folder(value);
    if (folder.is_relative()) folder = prefix / folder;
    drives[DriveLetter(key[0])] = folder.lexically_normal();
  }
  return drives;
}

// Also brings the folder index up to date for the path look-up that follows (FileStamp).
std::shared_ptr<const std::map<char, fs::path>> CurrentDrives() {
  // Text until the file must be read: a path parses itself into its names when made.
  const std::string prefixText = EnvironmentPrefixText();
  const std::uint64_t stamp = detail::FolderIndex::Instance().FileStamp(prefixText, kDrivesFile);
  DriveCache& cache = Cache();
  if (stamp != 0) {
    std::lock_guard lock(cache.mutex);
    if (cache.valid && cache.stamp == stamp && cache.prefix == prefixText) return cache.drives;
  }
  const fs::path prefix(prefixText);
  const fs::path file = prefix / kDrivesFile;
  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  std::lock_guard lock(cache.mutex);
  cache.stamp = stamp;
  if (cache.valid && cache.prefix == prefix.native() && cache.fileExisted == exists &&
      (!exists ||
       (cache.inode == st.st_ino && cache.size == st.st_size &&
        cache.mtime.tv_sec == st.st_mtim.tv_sec && cache.mtime.tv_nsec == st.st_mtim.tv_nsec &&
        cache.ctime.tv_sec == st.st_ctim.tv_sec && cache.ctime.tv_nsec == st.st_ctim.tv_nsec)))
    return cache.drives;
  std::map<char, fs::path> drives;
  if (exists) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    drives = ParseDrives(text.str(), prefix);
  } else {
    drives = DefaultDrives(prefix);
  }
  cache.prefix = prefix.native();
  cache.fileExisted = exists;
  cache.mtime = exists ? st.st_mtim : timespec{};
  cache.ctime = exists ? st.st_ctim : timespec{};
  cache.inode = exists ? st.st_ino : 0;
  cache.size = exists ? st.st_size : -1;
  cache.drives = std::make_shared<const std::map<char, fs::path>>(std::move(drives));
  cache.valid = true;
  return cache.drives;
}

std::string DrivesText(const std::map<char, fs::path>& drives, const fs::path& prefix) {
  std::string text = "[Drives]\n";
  for (const auto& [letter, folder] : drives) {
    // Relative to the prefix where that reads back the same: not the prefix itself ("."), and
    // not with blanks at an end, which the reader trims.
    fs::path stored = folder;
    const fs::path relative = folder.lexically_relative(prefix);
    if (!relative.empty() && *relative.begin() != ".." && relative != "." &&
        Trim(relative.native()) == relative.native()) {
      stored = relative;
    }
    text += std::string(1, letter) + "=" + stored.string() + "\n";
  }
  return text;
}

void WriteDrives(const std::map<char, fs::path>& drives) {
  const fs::path prefix = EnvironmentPrefix();
  const std::string text = DrivesText(drives, prefix);
  std::error_code ec;
  fs::create_directories(prefix, ec);
  const fs::path file = prefix / kDrivesFile;
  const fs::path temp = prefix / (std::string(kDrivesFile) + ".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      const int error = errno;
      throw EOSError(
          "Cannot write " + file.string() + ": " + SysErrorMessage(ErrnoToWindowsError(error)),
          ErrnoToWindowsError(error));
    }
  }
  fs::rename(temp, file, ec);
  if (ec)
    throw EOSError("Cannot write " + file.string() + ": " + ec.message(), ERROR_ACCESS_DENIED);
  std::lock_guard lock(Cache().mutex);
  Cache().valid = false;
}

[[noreturn]] void PathError(std::string_view path, const std::string& reason,
                            DWORD code = ERROR_PATH_NOT_FOUND) {
  throw EOSError("The path '" + std::string(path) + "' " + reason, code);
}

// Win32 drops trailing dots and blanks of a name ("Main.pas." is "Main.pas").
std::string_view StripTrailingDots(std::string_view part) {
  if (part == "." || part == "..") return part;
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
  return part;
}

// The components of a path after its drive, with "." and ".." applied.
std::vector<std::string> NormalComponents(std::string_view rest) {
  std::vector<std::string> parts;
  detail::ForEachPart(rest, "\\/", [&](std::string_view part) {
    part = StripTrailingDots(part);
    if (part.empty() || part == ".") return;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      return;
    }
    parts.emplace_back(part);
  });
  return parts;
}

bool HasInvalidCharacter(std::string_view part) {
  return std::any_of(part.begin(), part.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' ||
           c == '|' || c == '?' || c == '*';
  });
}

// The name inside folder that stands for part: itself when it exists, else the first name in
// sorted order that equals it without regard to case; empty when there is none.
std::string ResolveName(const fs::path& folder, const std::string& part) {
  struct stat st {};
  if (::lstat((folder / part).c_str(), &st) == 0) return part;
  if (::stat(folder.c_str(), &st) != 0) return {};
  return detail::FolderIndex::Instance().Find(folder, st, part, false);
}

bool IsPrefixOf(const fs::path& root, const fs::path& path, std::size_t& depth) {
  auto r = root.begin();
  auto p = path.begin();
  depth = 0;
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // trailing separator of the root
    if (p == path.end() || *r != *p) return false;
    ++depth;
  }
  return true;
}

std::optional<std::string> MapToWindows(const fs::path& path,
                                        const std::map<char, fs::path>& drives) {
  char bestLetter = 0;
  std::size_t bestDepth = 0;
  fs::path bestRoot;
  for (const auto& [letter, root] : drives) {
    std::size_t depth = 0;
    const fs::path normalRoot = root.lexically_normal();
    if (IsPrefixOf(normalRoot, path, depth) && (bestLetter == 0 || depth > bestDepth)) {
      bestLetter = letter;
      bestDepth = depth;
      bestRoot = normalRoot;
    }
  }
  if (!bestLetter) return std::nullopt;
  std::string result = std::string(1, bestLetter) + ":\\";
  std::size_t skipped = 0;
  bool first = true;
  for (const auto& part : path) {
    if (skipped < bestDepth) {  // the drive folder's own components, "/" included
      ++skipped;
      continue;
    }
    if (part.empty()) continue;
    if (!first) result += '\\';
    result += part.string();
    first = false;
  }
  return result;
}

}  // namespace

std::map<char, fs::path> DriveMappings() { return *CurrentDrives(); }

void MapDrive(char letter, const fs::path& hostFolder) {
  if (!IsDriveLetter(letter))
    throw EOSError("Not a drive letter: " + std::string(1, letter), ERROR_INVALID_DRIVE);
  const fs::path folder = fs::absolute(hostFolder).lexically_normal();
  // drives.ini trims its values: such a folder would come back as another one.
  if (Trim(folder.native()) != folder.native())
    throw EOSError("Cannot map a drive to " + folder.string() +
                       ": the folder's name ends with a blank or a line break",
                   ERROR_BAD_PATHNAME);
  auto drives = *CurrentDrives();
  drives[DriveLetter(letter)] = folder;
  WriteDrives(drives);
}

void UnmapDrive(char letter) {
  auto drives = *CurrentDrives();
  if (drives.erase(DriveLetter(letter)) > 0 || !fs::exists(EnvironmentPrefix() / kDrivesFile))
    WriteDrives(drives);
}

fs::path ToHostPath(std::string_view windowsPath, bool* missing) {
  if (missing) *missing = false;
  if (windowsPath.size() < 3 || !IsDriveLetter(windowsPath[0]) || windowsPath[1] != ':' ||
      (windowsPath[2] != '\\' && windowsPath[2] != '/'))
    PathError(windowsPath, "is not a full Windows path");
  const char letter = DriveLetter(windowsPath[0]);
  const auto drives = CurrentDrives();  // first: the folder index is current from here on
  const auto drive = drives->find(letter);
  if (drive == drives->end())
    PathError(windowsPath, "is on drive " + std::string(1, letter) + ":, which is not mapped");
  const std::vector<std::string> parts = NormalComponents(windowsPath.substr(3));
  // Built as text: a path appended to part by part parses itself again at every step.
  std::string exactText = drive->second.native();
  for (const std::string& part : parts) {
    if (HasInvalidCharacter(part))
      PathError(windowsPath, "holds a character that names cannot have", ERROR_INVALID_NAME);
    if (exactText.empty() || exactText.back() != '/') exactText += '/';
    exactText += part;
  }
  fs::path exact(std::move(exactText));
  // Where every name exists as written, each one is its own match. Most paths are that, or name a
  // new file in a folder that exists as written: two look-ups then instead of one per name, and
  // one where the folder is indexed (the index knows whether the name exists as written).
  if (parts.empty()) return exact;
  detail::FolderIndex& index = detail::FolderIndex::Instance();
  const fs::path folder = exact.parent_path();
  const bool indexed = index.Indexed(folder);
  struct stat st {};
  if (!indexed && ::lstat(exact.c_str(), &st) == 0) return exact;
  if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    const std::string name = index.Find(folder, st, parts.back(), indexed);
    if (name.empty() && missing) *missing = true;
    return name.empty() || name == parts.back() ? exact : folder / name;
  }
  fs::path host = drive->second;
  bool resolving = true;
  for (const std::string& part : parts) {
    if (resolving) {
      const std::string name = ResolveName(host, part);
      if (!name.empty()) {
        host /= name;
        continue;
      }
      resolving = false;
    }
    host /= part;
  }
  return host;
}

std::string ToWindowsPath(const fs::path& hostPath) {
  std::error_code ec;
  fs::path path = fs::absolute(hostPath, ec).lexically_normal();
  const auto drivesShared = CurrentDrives();
  const auto& drives = *drivesShared;
  if (auto result = MapToWindows(path, drives)) return *result;
  // The path or a drive folder may be reached through a symbolic link.
  std::map<char, fs::path> canonicalDrives;
  for (const auto& [letter, root] : drives)
    canonicalDrives[letter] = fs::weakly_canonical(root, ec);
  if (auto result = MapToWindows(fs::weakly_canonical(path, ec), canonicalDrives)) return *result;
  throw EOSError("The host path '" + hostPath.string() + "' is on no mapped drive",
                 ERROR_PATH_NOT_FOUND);
}

std::string ExpandWindowsPath(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  if (text.size() >= 2 && text[0] == '\\' && text[1] == '\\') return text;  // UNC: left alone
  std::string drive;
  std::string rest;
  if (text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':') {
    drive = std::string(1, DriveLetter(text[0])) + ":";
    rest = text.substr(2);
    if (rest.empty() || rest[0] != '\\') {
      // "C:name": relative to the current folder when that is on the same drive.
      const std::string current = GetCurrentDir();
      const std::string base =
          rtl::SameText(current.substr(0, 2), drive) ? current.substr(2) : std::string("\\");
      rest = base + "\\" + rest;
    }
  } else {
    const std::string current = GetCurrentDir();
    drive = current.substr(0, 2);
    rest = (!text.empty() && text[0] == '\\') ? text : current.substr(2) + "\\" + text;
  }
  std::string result = drive + "\\";
  const std::vector<std::string> parts = NormalComponents(rest);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) result += '\\';
    result += parts[i];
  }
  const bool trailing = !text.empty() && text.back() == '\\';
  if (trailing && !parts.empty()) result += '\\';
  return result;
}

fs::path HostPathOf(std::string_view path, bool* missing) {
  return ToHostPath(ExpandWindowsPath(path), missing);
}

std::map<char, fs::path> ParseDriveTable(std::string_view text, const fs::path& prefix) {
  return ParseDrives(std::string(text), prefix);
}

std::string DriveTableText(const std::map<char, fs::path>& drives, const fs::path& prefix) {
  return DrivesText(drives, prefix);
}

}  // namespace win
