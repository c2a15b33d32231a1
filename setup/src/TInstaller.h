#pragma once
// The installation of a distribution into a folder: the files copied from the distribution's
// folder, the registry values that register the add-in with its IDE and give its defaults, the
// uninstall entry, and SourceSafe's automation server registered when it is not yet.

#include <string>

#include "SetupKind.h"

namespace setup {

class TInstaller {
 public:
  // sourceFolder: the distribution's folder (Windows path), where the files come from.
  TInstaller(TSetupKind kind, std::string sourceFolder);

  // The three steps in order, with the hourglass cursor (restored also on failure). Raises the
  // error that stops the installation: an install folder that cannot be made, or a registry value
  // outside the uninstall entry that cannot be written.
  void Install(const std::string& installFolder);

  // The steps on their own. A file that cannot be copied is skipped without a word.
  void CopyFiles(const std::string& installFolder) const;
  void WriteRegistry(const std::string& installFolder) const;
  // Asks for SSAPI.DLL's folder when SourceSafe's recorded one does not exist; reports nothing.
  void RegisterAutomationServer() const;

 private:
  void WriteUninstallEntry(const std::string& installFolder) const;
  TSetupKind kind_;
  std::string sourceFolder_;
};

// The install folder as typed: trimmed, without a trailing backslash (a drive's root keeps it).
// Raises when it is not a full path with a drive ("C:\...").
std::string CheckInstallFolder(const std::string& typed);

// The folder setup proposes: "ProgramFilesDir" (HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion"), trimmed, with a trailing backslash.
std::string ProgramFilesFolder();

}  // namespace setup
