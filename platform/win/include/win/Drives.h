#pragma once
// Drive letters mapped to host folders, and the conversion of paths between the two worlds. The
// mapping lives in <prefix>/drives.ini:
//   [Drives]
//   C=drive_c        ; relative to the prefix
//   Z=/              ; absolute host folders are allowed
// Without that file, C: is <prefix>/drive_c and Z: is the host's "/".

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace win {

// The current mapping, letters upper case.
std::map<char, std::filesystem::path> DriveMappings();

// Maps (or re-maps) a drive letter to a host folder and writes drives.ini; a folder inside the
// prefix is stored relative to it. Raises EOSError when the file cannot be written.
void MapDrive(char letter, const std::filesystem::path& hostFolder);
// Removes a drive from the mapping (no error when it was not mapped).
void UnmapDrive(char letter);

// The host path of a full Windows path ("C:\Work\Main.pas"; "/" separators are accepted too).
// Each existing component is matched without regard to case (an exact match first, otherwise
// the first match in sorted order); components that do not exist yet are kept as given; "." and
// ".." are removed. Relative paths and unmapped drives raise EOSError (ERROR_PATH_NOT_FOUND) with
// a message naming the path. *missing, where given, is set when the mapping found that nothing
// exists at the path (its folder does, without the name in any case), so callers need not look
// again; false means only that it was not found missing.
std::filesystem::path ToHostPath(std::string_view windowsPath, bool* missing = nullptr);

// The Windows path of a host path: the drive whose folder is the longest prefix of it, with
// backslashes ("C:\" for the drive's folder itself). A relative host path is taken against the
// host's working directory. Raises EOSError (ERROR_PATH_NOT_FOUND) when no drive holds it.
std::string ToWindowsPath(const std::filesystem::path& hostPath);

// A full Windows path for a path given relative to this process's current folder (GetCurrentDir,
// Files.h): "Main.pas", ".\Vss*.dll", "\Work" (the current drive's root) and "C:" (the current
// folder when it is on C:, else C:'s root) are completed; "/" becomes "\"; "." and ".." are
// removed. A full path is only normalised.
std::string ExpandWindowsPath(std::string_view path);

// The mapping a drives.ini text gives (relative folders are taken against `prefix`), and the text
// MapDrive writes for a mapping; the one reads the other back to the same mapping.
std::map<char, std::filesystem::path> ParseDriveTable(std::string_view text,
                                                      const std::filesystem::path& prefix);
std::string DriveTableText(const std::map<char, std::filesystem::path>& drives,
                           const std::filesystem::path& prefix);

// ExpandWindowsPath followed by ToHostPath: what every file function here does with its paths.
std::filesystem::path HostPathOf(std::string_view path, bool* missing = nullptr);

}  // namespace win
