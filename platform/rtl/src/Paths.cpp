/*
 * Takes apart and rebuilds Windows-style file names purely as text, without looking at the disk.
 * Most splitting rests on LastDelimiter, whose one-based result, 0 for none, is also the length of
 * the part up to and including the delimiter. Relative and absolute names are worked out by
 * cutting off the drive and going through the folders one by one. ExpandFileName alone converts
 * forward slashes; the other functions do not treat them as separators.
 */
#include "rtl/Paths.h"

#include <vector>

#include "rtl/Strings.h"

namespace rtl {

namespace {

constexpr std::string_view kPathAndDrive = "\\:";

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDriveLetter(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' && IsDriveLetter(s[0]);
}

bool IsUnc(std::string_view s) { return s.size() >= 2 && s[0] == '\\' && s[1] == '\\'; }

// Empty parts are dropped, so doubled, leading and trailing separators add nothing. The loop runs
// one past the end to pick up the last part. The results are views into path, whose characters
// must outlive them.
std::vector<std::string_view> SplitFolders(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

// For "C:\a.txt" with the delimiters "\:" the last match is at index 2, so the result is 3 and the
// first three characters are "C:\".
std::size_t LastDelimiter(std::string_view delimiters, std::string_view s) {
  const auto at = s.find_last_of(delimiters);
  return at == std::string_view::npos ? 0 : at + 1;
}

// The index is one-based, and both 0 and a value past the end give false before the string is
// read.
bool IsDelimiter(std::string_view delimiters, std::string_view s, std::size_t index) {
  return index >= 1 && index <= s.size() && delimiters.find(s[index - 1]) != std::string_view::npos;
}

bool IsPathDelimiter(std::string_view s, std::size_t index) {
  return index >= 1 && index <= s.size() && s[index - 1] == PathDelim;
}

std::string ExtractFilePath(std::string_view fileName) {
  return std::string(fileName.substr(0, LastDelimiter(kPathAndDrive, fileName)));
}

std::string ExtractFileDir(std::string_view fileName) {
  // For "C:\dir\a.txt" this is 7, and dropping the separator leaves "C:\dir". For "C:\a.txt" it is
  // 3, but a ':' comes before the separator, so "C:\" stays whole.
  std::size_t i = LastDelimiter(kPathAndDrive, fileName);
  // Drop the separator unless it is the root's ("C:\", "\").
  if (i > 1 && fileName[i - 1] == PathDelim && !IsDelimiter(kPathAndDrive, fileName, i - 1)) --i;
  return std::string(fileName.substr(0, i));
}

std::string ExtractFileName(std::string_view fileName) {
  return std::string(fileName.substr(LastDelimiter(kPathAndDrive, fileName)));
}

std::string ExtractFileExt(std::string_view fileName) {
  // The path delimiters are searched along with the dot so that a dot in a folder name is not
  // mistaken for an extension: "v1.2\readme" stops at the backslash and gives an empty result.
  const std::size_t i = LastDelimiter(".\\:", fileName);
  if (i > 0 && fileName[i - 1] == '.') return std::string(fileName.substr(i - 1));
  return {};
}

std::string ExtractFileDrive(std::string_view fileName) {
  if (HasDriveLetter(fileName)) return std::string(fileName.substr(0, 2));
  if (IsUnc(fileName)) {
    // "\\server\share": up to the separator after the share name.
    std::size_t separators = 0;
    for (std::size_t i = 0; i < fileName.size(); ++i) {
      // The leading pair counts as two, the third separator ends the server name and the fourth
      // ends the share: "\\srv\data\x" gives "\\srv\data".
      if (fileName[i] == PathDelim && ++separators == 4) {
        return std::string(fileName.substr(0, i));
      }
    }
    return std::string(fileName);
  }
  return {};
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  std::size_t i = LastDelimiter(".\\:", fileName);
  // Without an extension, i is set so that the cut below keeps the whole name. With "a.txt", i is
  // 2 and "a" remains. The new extension must bring its own dot, as none is added.
  if (i == 0 || fileName[i - 1] != '.') i = fileName.size() + 1;
  std::string out(fileName.substr(0, i - 1));
  out += extension;
  return out;
}

std::string IncludeTrailingBackslash(std::string_view s) {
  std::string out(s);
  // An empty string has no trailing separator either, so it becomes a single backslash.
  if (!IsPathDelimiter(s, s.size())) out += PathDelim;
  return out;
}

std::string ExcludeTrailingBackslash(std::string_view s) {
  // Removes one separator at most, and a root is no exception: "C:\" becomes "C:".
  if (IsPathDelimiter(s, s.size())) s.remove_suffix(1);
  return std::string(s);
}

// From "C:\a\b\x.txt" to "C:\a\c\y.txt" one folder is shared, so one step up and the rest of the
// way down give "..\c\y.txt". Text after the base's last separator counts as a file name, so a
// base folder needs its trailing backslash. On different drives no relative form exists and
// destName is returned unchanged.
std::string ExtractRelativePath(std::string_view baseName, std::string_view destName) {
  const std::string baseDrive = ExtractFileDrive(baseName);
  const std::string destDrive = ExtractFileDrive(destName);
  if (!SameFileName(baseDrive, destDrive)) return std::string(destName);

  const std::string basePath = ExtractFilePath(baseName);
  const std::string destPath = ExtractFilePath(destName);
  // The folder lists are views into basePath and destPath, which is why those are named variables
  // that last to the end of the function.
  const auto baseFolders = SplitFolders(std::string_view(basePath).substr(baseDrive.size()));
  const auto destFolders = SplitFolders(std::string_view(destPath).substr(destDrive.size()));

  std::size_t common = 0;
  while (common < baseFolders.size() && common < destFolders.size() &&
         SameFileName(baseFolders[common], destFolders[common])) {
    ++common;
  }
  std::string out;
  for (std::size_t i = common; i < baseFolders.size(); ++i) out += "..\\";
  for (std::size_t i = common; i < destFolders.size(); ++i) {
    out += destFolders[i];
    out += PathDelim;
  }
  out += ExtractFileName(destName);
  return out;
}

// A name rooted without a drive, such as "\a", counts as absolute, while the drive-relative "C:a"
// does not.
bool IsAbsolutePath(std::string_view fileName) {
  return IsUnc(fileName) ||
         (HasDriveLetter(fileName) && fileName.size() >= 3 && fileName[2] == '\\') ||
         (!fileName.empty() && fileName[0] == '\\');
}

std::string ExpandFileName(std::string_view fileName, std::string_view currentDir) {
  if (fileName.empty()) return {};
  std::string name(fileName), current(currentDir);
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  for (char& c : current) {
    if (c == '/') c = '\\';
  }

  // Split into a drive ("C:", "\\server\share") and a path below its root.
  std::string drive, rest;
  if (IsUnc(name)) {
    drive = ExtractFileDrive(name);
    rest = name.substr(drive.size());
  } else if (HasDriveLetter(name)) {
    drive = name.substr(0, 2);
    rest = name.substr(2);
    if (rest.empty() || rest[0] != '\\') {
      // Drive-relative: the current folder when it is on that drive, else the drive's root.
      if (SameFileName(drive, ExtractFileDrive(current))) {
        // With the current folder "C:\a", the name "C:x" becomes "\a\x" below the drive. The 2
        // skips the drive letter and colon.
        rest = current.substr(2) + "\\" + rest;
      } else {
        rest = "\\" + rest;
      }
    }
  } else {
    drive = ExtractFileDrive(current);
    // A name rooted without a drive takes only the drive from the current folder.
    if (name[0] == '\\') {
      rest = name;
    } else {
      rest = current.substr(drive.size()) + "\\" + name;
    }
  }

  std::vector<std::string_view> folders;
  for (std::string_view part : SplitFolders(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      // A ".." at the root has nothing to remove and is ignored, so "C:\..\a" comes out as "C:\a".
      // The collected parts are views into rest, which must not change until out is built.
      if (!folders.empty()) folders.pop_back();
      continue;
    }
    folders.push_back(part);
  }
  std::string out = drive;
  for (std::string_view part : folders) {
    out += PathDelim;
    out += part;
  }
  // The root, or a name that ends in a separator, keeps its trailing separator.
  if (folders.empty() || name.back() == PathDelim) out += PathDelim;
  return out;
}

bool SameFileName(std::string_view a, std::string_view b) { return AnsiSameText(a, b); }

int AnsiCompareFileName(std::string_view a, std::string_view b) { return AnsiCompareText(a, b); }

}  // namespace rtl
