#pragma once
// What a distribution installs: its add-in library, the kind number derived from the library's
// name ("Vss" + the IDE family's letter + the IDE's version digit), the IDE it is for, and the
// names of the files and registry keys that follow from these.

#include <optional>
#include <string>

namespace setup {

struct TSetupKind {
  int Kind = 0;             // 13 Delphi 3, 14 Delphi 4, 23 C++ Builder 3, 24 C++ Builder 4
  std::string IDEName;      // "C++ Builder 4"; empty for a kind that names no IDE
  std::string IDEKey;       // "C++Builder\4.0"; empty likewise
  std::string LibraryName;  // the add-in library's file name, "VssB4.dll"

  bool KnownIDE() const { return !IDEKey.empty(); }
  bool DelphiFamily() const { return Kind / 10 == 1; }
  // "QRV" + the library name's fourth character in upper case + its fifth + ".dll".
  std::string LoaderName() const;
  std::string MapName() const;  // the library's name with the extension ".map"
  // "\Software\Brantmoor\Quorvane\" + IDE key (HKEY_CURRENT_USER).
  std::string AddInKey() const;
  // "Software\Borland\" + IDE key + "\Version Control" (HKEY_CURRENT_USER).
  std::string VersionControlKey() const;
  // "\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane" + kind number.
  std::string UninstallKey() const;
  std::string Title() const { return "Quorvane 1.4 for " + IDEName; }
};

// The kind of a library name: family "D" 1, "B" 2 (either case), any other letter 10, times 10,
// plus the version digit. nullopt for a name too short, or without a digit as its fifth character.
std::optional<TSetupKind> KindOfLibrary(const std::string& libraryName);
// The kind number as the uninstall command line gives it, with the library's name.
TSetupKind KindOfNumber(int kind, const std::string& libraryName);

// The first "Vss*.dll" in a folder (Windows path; any attributes), as a kind; nullopt when the
// folder holds none.
std::optional<TSetupKind> FindDistribution(const std::string& folder);

}  // namespace setup
