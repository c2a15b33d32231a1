#pragma once
// Version string tables. A binary built with qrv_version_info() (cmake/VersionInfo.cmake) carries
// one table of version strings (FileVersion, ProductVersion, ProductName, CompanyName,
// FileDescription, ...) for US English in the Windows Latin-1 code page ("040904E4"), in an ELF
// section of its own. It is read back from the file without loading it.

#include <map>
#include <optional>
#include <string>

namespace win {

using TVersionStrings = std::map<std::string, std::string>;

// The string table of a file (Windows path); nullopt when the file cannot be read or has none.
std::optional<TVersionStrings> GetFileVersionInfo(const std::string& path);

// VerQueryValue for string values: "\StringFileInfo\040904E4\FileVersion" (the translation and
// key without regard to case); nullopt for a missing key or another translation.
std::optional<std::string> VerQueryValue(const TVersionStrings& info, const std::string& subBlock);

}  // namespace win
