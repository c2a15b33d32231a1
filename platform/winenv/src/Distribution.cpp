/*
 * Fills the folder Setup.exe installs from with the built files of one host variant and texts held
 * here as constants. Unlike RegisterAddIn it writes no registry values. Programs and libraries are
 * required, while help and update files are left out when not built.
 */
#include "winenv/Distribution.h"

#include "hostide/HostVariant.h"
#include "win/Files.h"
#include "winenv/Layout.h"
#include "winenv/Locations.h"
#include "winenv/Programs.h"

namespace winenv {

namespace {

constexpr const char* kLicense =
    "Quorvane 1.4 - Licence\r\n"
    "\r\n"
    "Quorvane puts SourceSafe into the Delphi and C++Builder IDEs.\r\n"
    "\r\n"
    "You may install and use this copy of Quorvane on the computers\r\n"
    "of one developer. You may not sell, rent or pass on the software\r\n"
    "or its parts without the written consent of Brantmoor.\r\n"
    "\r\n"
    "The software is provided as it is, without warranty of any kind.\r\n"
    "Brantmoor is not liable for any damage that comes from its use,\r\n"
    "including lost data and lost working time.\r\n"
    "\r\n"
    "By choosing OK you accept this licence.\r\n";

constexpr const char* kReadme =
    "Quorvane 1.4\r\n"
    "\r\n"
    "Run Setup.exe from this folder to install Quorvane for your IDE. The uninstaller is in the\r\n"
    "Windows control panel's list of programs (\"Quorvane 1.4 for ...\").\r\n";

// Location repeats kDistributionFolder as plain text, and the version also stands in the licence
// and the readme, so these have to be changed together.
constexpr const char* kUpdateManifest =
    "; The newest Quorvane version and where to get it, read by QRVUpd.exe.\r\n"
    "[Quorvane]\r\n"
    "Version=1.4\r\n"
    "Location=C:\\Install\\Quorvane\r\n";

}  // namespace

// The texts are written in one chain of conditions that stops at the first failure, so the system
// error raised belongs to that step.
std::string LayOutDistribution(const std::string& variantId, const std::filesystem::path& binDir,
                               const std::string& folder) {
  const hostide::THostVariant* variant = hostide::FindHostVariant(variantId);
  if (!variant) throw EWinEnvError("no add-in is made for the host variant " + variantId);
  // Uses the id from the variant found, so for D4 the names are "VssD4.dll", "VssD4.map" and
  // "QRVD4.dll".
  const std::string library = "Vss" + variant->Id;
  for (const std::string& name : {library + ".dll", library + ".map", "QRV" + variant->Id + ".dll",
                                  std::string("Setup.exe"), std::string("Syntax.ini")}) {
    const auto built = FindBuiltFile(binDir, name);
    // Raised at the missing file's turn; files copied before it stay in the folder.
    if (!built) throw EWinEnvError(name + " is not in " + binDir.string() + "; build it first");
    CopyIntoEnvironment(*built, folder, name);
  }
  for (const char* name : {"Quorx.hlp", "Quorx.cnt", "QRVUpd.exe", "QRVUpd.dat"})
    if (const auto built = FindBuiltFile(binDir, name)) CopyIntoEnvironment(*built, folder, name);
  // The update manifest that QRVUpd.dat names: this version is the latest.
  if (!win::ForceDirectories(JoinPath(folder, "Updates")) ||
      !win::WriteFileText(JoinPath(folder, "Updates\\QRVUpd.ini"), kUpdateManifest) ||
      !win::WriteFileText(JoinPath(folder, "License.txt"), kLicense) ||
      !win::WriteFileText(JoinPath(folder, "Readme.txt"), kReadme))
    win::RaiseLastOSError();
  return folder;
}

}  // namespace winenv
