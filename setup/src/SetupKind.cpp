/*
 * Turns a library file name or a kind number into a TSetupKind, and builds file names and registry
 * keys from it. FindDistribution passes the name it finds to KindOfLibrary, which computes the
 * number and leaves the table lookup to KindOfNumber. The key methods only join strings, so for a
 * kind outside the table AddInKey and VersionControlKey lack their IDE part; KnownIDE tells the
 * two cases apart.
 */
#include "SetupKind.h"

#include <cctype>

#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"

namespace setup {

namespace {

struct TKnownIDE {
  int Kind;
  const char* Name;
  const char* Key;
};
constexpr TKnownIDE kKnownIDEs[] = {
    {13, "Delphi 3", "Delphi\\3.0"},
    {14, "Delphi 4", "Delphi\\4.0"},
    {23, "C++ Builder 3", "C++Builder\\3.0"},
    {24, "C++ Builder 4", "C++Builder\\4.0"},
};

}  // namespace

// "VssB4.dll" gives "QRVB4.dll". KindOfNumber accepts a name of any length, so the size test
// guards the two indexes; a shorter name gives "QRV.dll".
std::string TSetupKind::LoaderName() const {
  std::string name = "QRV";
  if (LibraryName.size() >= 5) {
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(LibraryName[3])));
    name += LibraryName[4];
  }
  name += ".dll";
  return name;
}

std::string TSetupKind::MapName() const { return rtl::ChangeFileExt(LibraryName, ".map"); }

std::string TSetupKind::AddInKey() const {
  std::string key = "\\Software\\Brantmoor\\Quorvane\\";
  key += IDEKey;
  return key;
}

std::string TSetupKind::VersionControlKey() const {
  std::string key = "Software\\Borland\\";
  key += IDEKey;
  key += "\\Version Control";
  return key;
}

std::string TSetupKind::UninstallKey() const {
  std::string key = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvane";
  key += std::to_string(Kind);
  return key;
}

TSetupKind KindOfNumber(int kind, const std::string& libraryName) {
  TSetupKind result;
  result.Kind = kind;
  result.LibraryName = libraryName;
  // With no match, IDEName and IDEKey stay empty.
  for (const TKnownIDE& ide : kKnownIDEs) {
    if (ide.Kind != kind) continue;
    result.IDEName = ide.Name;
    result.IDEKey = ide.Key;
  }
  return result;
}

std::optional<TSetupKind> KindOfLibrary(const std::string& libraryName) {
  if (libraryName.size() < 5 || !std::isdigit(static_cast<unsigned char>(libraryName[4])))
    return std::nullopt;
  const char family = static_cast<char>(std::toupper(static_cast<unsigned char>(libraryName[3])));
  // "VssB4.dll" gives 2 * 10 + 4 = 24; a name with X in place of B gives 10 * 10 + 4 = 104, which
  // the table does not hold.
  const int familyNumber = family == 'D' ? 1 : family == 'B' ? 2 : 10;
  return KindOfNumber(familyNumber * 10 + (libraryName[4] - '0'), libraryName);
}

std::optional<TSetupKind> FindDistribution(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\') pattern += '\\';
  pattern += "Vss*.dll";
  for (const win::TSearchRec& found : win::FindFiles(pattern)) {
    if (found.Attr & win::FILE_ATTRIBUTE_DIRECTORY) continue;
    // The first match that is not a directory decides, even when its name yields nullopt.
    return KindOfLibrary(found.Name);
  }
  return std::nullopt;
}

}  // namespace setup
