#pragma once
// Windows path functions with the original platform's semantics: "\" separates folders, "C:" is a
// drive, "\\server\share" is the drive of a UNC path. Paths compare without regard to case.

#include <string>
#include <string_view>

namespace rtl {

constexpr char PathDelim = '\\';
constexpr char DriveDelim = ':';

// 1-based index of the last character of s that is one of delimiters, 0 when none.
std::size_t LastDelimiter(std::string_view delimiters, std::string_view s);
// True when the character at 1-based index is one of delimiters.
bool IsDelimiter(std::string_view delimiters, std::string_view s, std::size_t index);
bool IsPathDelimiter(std::string_view s, std::size_t index);

std::string ExtractFilePath(std::string_view fileName);   // "C:\a\b.pas" -> "C:\a\"
std::string ExtractFileDir(std::string_view fileName);    // "C:\a\b.pas" -> "C:\a", "C:\b" -> "C:\"
std::string ExtractFileName(std::string_view fileName);   // "C:\a\b.pas" -> "b.pas"
std::string ExtractFileExt(std::string_view fileName);    // ".pas"; "" when there is none
std::string ExtractFileDrive(std::string_view fileName);  // "C:" or "\\server\share"
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);

std::string IncludeTrailingBackslash(std::string_view s);  // "" becomes "\", as on the platform
std::string ExcludeTrailingBackslash(std::string_view s);
inline std::string IncludeTrailingPathDelimiter(std::string_view s) {
  return IncludeTrailingBackslash(s);
}
inline std::string ExcludeTrailingPathDelimiter(std::string_view s) {
  return ExcludeTrailingBackslash(s);
}

// destName relative to the folder of the FILE baseName: "..\" for each folder to climb, then the
// rest of destName. A destination on another drive comes back unchanged.
//   ExtractRelativePath("C:\a\b\x.dpr", "C:\a\c\d.pas") == "..\c\d.pas"
// To get a path relative to a folder, pass the folder with a trailing backslash.
std::string ExtractRelativePath(std::string_view baseName, std::string_view destName);

// A full path for fileName: relative names are resolved against currentDir (a full path such as
// "C:\Work"), "\x" against currentDir's drive, "D:x" against the root of D: unless D: is
// currentDir's drive; "." and ".." are resolved, "/" is read as "\" and repeated separators
// collapse. ".." never climbs above the drive. "" stays "".
std::string ExpandFileName(std::string_view fileName, std::string_view currentDir);

// True for "C:\...", "\\server\share..." (and "\" paths, which need only a drive).
bool IsAbsolutePath(std::string_view fileName);

bool SameFileName(std::string_view a, std::string_view b);
int AnsiCompareFileName(std::string_view a, std::string_view b);

}  // namespace rtl
