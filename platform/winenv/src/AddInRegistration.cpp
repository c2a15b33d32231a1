/*
 * Installs the built add-in into the environment this process points at and writes the registry
 * values that tie it to one host IDE. RegisterAddIn copies files first, because the Windows paths
 * given back by the copies become the VcsManager and DllName values. StoreAddInLogin adds a login
 * below the same per-variant key. Both begin with FindKind, so an unknown variant raises before
 * anything is copied or written.
 */
#include "AddInRegistration.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "MachineKeys.h"
#include "win/DataProtection.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "win/Registry.h"
#include "winenv/Layout.h"
#include "winenv/Locations.h"
#include "winenv/Programs.h"

namespace winenv {

namespace {

const char* const kInstallFolder = "C:\\Program Files\\Quorvane";

struct TAddInKind {
  const char* variantId;
  const char* ideKey;  // under "Software\Borland" and the add-in's own root
  // True selects kDelphiAssociations as the default companions of a file, false
  // kBuilderAssociations.
  bool delphiFamily;
};

constexpr TAddInKind kKinds[] = {
    {"D3", "Delphi\\3.0", true},
    {"D4", "Delphi\\4.0", true},
    {"B4", "C++Builder\\4.0", false},
};

using TValues = std::vector<std::pair<const char*, const char*>>;

// List values are written as the installer writes them: entries separated by a carriage return.
const TValues kDelphiAssociations = {
    {".pas", "*.dfm\r*.tlb\r*.dcr"},
    {".dpr", "*.dof\r*.tlb\r*.dcr\r*.dsk\r*.res\r*.cfg"},
    {".dpk", "*.pas\r*.dof"},
    {".tlb", "*_tlb.pas\r*_tlb.dcr"},
};
const TValues kBuilderAssociations = {
    {".bpr", "*.cpp\r*.dsk\r*.res"},
    {".cpp", "*.dfm\r*.hpp\r*.h\r*.idl"},
};

// The German word for "change" is stored in the Windows Latin-1 code page, as SourceSafe prints it.
const std::vector<std::pair<std::string, TValues>> kLanguageEntries = {
    {"IDE\\English", {{"Read Only", "Read Only"}}},
    {"IDE\\German", {{"Read Only", "Nur Lesen"}}},
    {"IDE\\French", {{"Read Only", "Lecture seule"}}},
    {"SourceSafe\\English", {{"Change", "Change"}, {"Del", "Del"}, {"Ins", "Ins"}}},
    {"SourceSafe\\German", {{"Change", "\xC4nderung"}, {"Del", "Enf"}, {"Ins", "Einfg"}}},
    {"SourceSafe\\French", {{"Change", "Modif"}, {"Del", "Del"}, {"Ins", "Ins"}}},
};

// The comparison is exact: "D3" is found, "d3" raises. The reference points into the static table,
// so it stays valid for the caller.
const TAddInKind& FindKind(const std::string& variantId) {
  for (const TAddInKind& kind : kKinds)
    if (variantId == kind.variantId) return kind;
  throw EWinEnvError("no add-in is made for the host variant " + variantId);
}

// Closes the key left open by the previous write, so one TRegistry can move from key to key; a
// missing key is created.
void OpenUserKey(win::TRegistry& registry, const std::string& key) {
  registry.CloseKey();
  if (!registry.OpenKey(key, true)) throw EWinEnvError("cannot create the registry key " + key);
}

// With overwrite false each name is tested on its own: a value already there is kept and only
// absent ones are added.
void WriteValues(win::TRegistry& registry, const std::string& key, const TValues& values,
                 bool overwrite) {
  OpenUserKey(registry, key);
  for (const auto& [name, value] : values)
    if (overwrite || !registry.ValueExists(name)) registry.WriteString(name, value);
}

// For files the add-in cannot do without. Passing the name on gives the copy this spelling even if
// the build's differs: a "vssd3.dll" is installed as "VssD3.dll".
std::string InstallBuiltFile(const std::filesystem::path& binDir, const std::string& name) {
  const auto built = FindBuiltFile(binDir, name);
  if (!built) throw EWinEnvError(name + " is not in " + binDir.string() + "; build it first");
  return CopyIntoEnvironment(*built, kInstallFolder, name);
}

}  // namespace

// A required file that is not built raises before the first registry value is written, though
// files copied earlier stay in the folder.
std::string RegisterAddIn(const std::string& variantId, const std::filesystem::path& binDir) {
  const TAddInKind& kind = FindKind(variantId);
  const std::string library =
      InstallBuiltFile(binDir, std::string("Vss") + kind.variantId + ".dll");
  const std::string loader = InstallBuiltFile(binDir, std::string("QRV") + kind.variantId + ".dll");
  // The map file beside the library names the place of the add-in's errors in its error report.
  InstallBuiltFile(binDir, std::string("Vss") + kind.variantId + ".map");
  InstallBuiltFile(binDir, "Syntax.ini");  // the difference windows' syntax colouring
  // The user's guide and the update check, as Setup.exe installs them; left out when not built.
  for (const char* name : {"Quorx.hlp", "Quorx.cnt", "QRVUpd.exe", "QRVUpd.dat"})
    if (const auto built = FindBuiltFile(binDir, name))
      CopyIntoEnvironment(*built, kInstallFolder, name);
  // Tests the same condition as the copy above, so the help value is written just when the help
  // file was installed.
  if (FindBuiltFile(binDir, "Quorx.hlp"))
    WriteMachineString(kHelpKey, "Quorx.hlp", kInstallFolder);  // where WinHelp finds it

  // For D4 this is "\Software\Brantmoor\Quorvane\Delphi\4.0", which keeps the settings of each
  // variant apart.
  const std::string addInKey = std::string("\\Software\\Brantmoor\\Quorvane\\") + kind.ideKey;
  win::TRegistry registry;
  registry.SetRootKey(win::HKEY_CURRENT_USER);
  // Associations and options are defaults, so registering again leaves changed ones alone. The
  // values from here on that follow the installation, such as paths, are overwritten.
  WriteValues(registry, addInKey + "\\Assoc",
              kind.delphiFamily ? kDelphiAssociations : kBuilderAssociations, false);
  WriteValues(registry, addInKey + "\\Options", {{"DontCheckIn", "vss.qrv\r*.scc"}}, false);
  WriteValues(registry, std::string("\\Software\\Borland\\") + kind.ideKey + "\\Version Control",
              {{"VcsManager", loader.c_str()}}, true);
  WriteValues(registry, addInKey + "\\Intl", {{"DelphiLang", "English"}, {"SSLang", "English"}},
              true);
  for (const auto& [language, values] : kLanguageEntries)
    WriteValues(registry, addInKey + "\\Intl\\" + language, values, true);
  WriteValues(registry, addInKey, {{"Path", kInstallFolder}, {"DllName", library.c_str()}}, true);
  registry.CloseKey();
  return library;
}

void StoreAddInLogin(const std::string& variantId, const std::string& iniPath,
                     const std::string& user, const std::string& password) {
  const TAddInKind& kind = FindKind(variantId);
  // Sealed for the environment's user, who need not be the one running the layout.
  const auto savedUser = win::GetEnvironmentVariable("QRV_USERNAME");
  win::SetEnvironmentVariable("QRV_USERNAME", user);
  std::vector<std::uint8_t> sealed;
  // The variable belongs to the whole process, so both ways out put the earlier value back. A
  // failure is passed on before the registry is touched, which leaves no name stored without its
  // password.
  try {
    sealed = win::CryptProtectData({password.begin(), password.end()});
  } catch (...) {
    win::SetEnvironmentVariable("QRV_USERNAME", savedUser);
    throw;
  }
  win::SetEnvironmentVariable("QRV_USERNAME", savedUser);
  win::TRegistry registry;
  registry.SetRootKey(win::HKEY_CURRENT_USER);
  OpenUserKey(registry, std::string("\\Software\\Brantmoor\\Quorvane\\") + kind.ideKey + "\\User");
  // The ini path is part of the value names, so one "User" key can hold logins for several
  // databases: "C:\VSS\Demo\srcsafe.ini" gives "C:\VSS\Demo\srcsafe.ini-Name" and
  // "C:\VSS\Demo\srcsafe.ini-Pass".
  registry.WriteString(iniPath + "-Name", user);
  registry.WriteBinaryData(iniPath + "-Pass", sealed);
  registry.CloseKey();
}

}  // namespace winenv
