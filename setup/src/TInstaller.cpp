/*
 * Carries out an installation: checks the target folder, copies the distribution, writes the
 * registry entries and makes sure SourceSafe's automation server can be created. Install runs
 * these steps in order, and the registry values it writes point at the files copied before. A bad
 * path, a folder that cannot be created or a failure to write the add-in's keys ends the
 * installation with an exception, whereas the uninstall entry gives way quietly. The user is asked
 * for SSAPI.DLL only when the server cannot be created and its registered folder does not exist.
 */
#include "TInstaller.h"

#include <cctype>
#include <utility>
#include <vector>

#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "ssapi/Activation.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "win/Errors.h"
#include "win/Files.h"
#include "win/Module.h"
#include "win/Registry.h"
#include "win/System.h"

namespace setup {

namespace {

using TValues = std::vector<std::pair<std::string, std::string>>;

// List values hold one entry a line, separated by a carriage return alone.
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
const TValues kDontCheckIn = {{"DontCheckIn", "vss.qrv\r*.scc"}};
const TValues kLanguages = {{"DelphiLang", "English"}, {"SSLang", "English"}};

// The words of each language; SourceSafe's German word for "change" in the Windows Latin-1 code
// page, as SourceSafe prints it.
const std::vector<std::pair<const char*, TValues>> kLanguageWords = {
    {"\\Intl\\IDE\\English", {{"Read Only", "Read Only"}}},
    {"\\Intl\\IDE\\German", {{"Read Only", "Nur Lesen"}}},
    {"\\Intl\\IDE\\French", {{"Read Only", "Lecture seule"}}},
    {"\\Intl\\SourceSafe\\English", {{"Change", "Change"}, {"Del", "Del"}, {"Ins", "Ins"}}},
    {"\\Intl\\SourceSafe\\German", {{"Change", "\xC4nderung"}, {"Del", "Enf"}, {"Ins", "Einfg"}}},
    {"\\Intl\\SourceSafe\\French", {{"Change", "Modif"}, {"Del", "Del"}, {"Ins", "Ins"}}},
};

// The files of a distribution besides the libraries, copied when the distribution has them.
constexpr const char* kDistributionFiles[] = {"Readme.txt", "License.txt", "Quorx.hlp", "Quorx.cnt",
                                              "Syntax.Ini", "QRVUpd.exe",  "QRVUpd.dat"};

constexpr const char* kSourceSafeKey = "Software\\Microsoft\\SourceSafe";
constexpr const char* kServerFile = "SSAPI.DLL";

std::string InFolder(const std::string& folder, const std::string& name) {
  return rtl::IncludeTrailingBackslash(folder) + name;
}

// Opens (creating) a key of HKEY_CURRENT_USER; the registry error when it cannot.
void OpenUserKey(win::TRegistry& registry, const std::string& key) {
  // A key without a leading backslash, such as VersionControlKey's, opens relative to the current
  // key; closing that first makes it start at the root. The root is the one the caller set, which
  // for the uninstall entry is first HKEY_LOCAL_MACHINE.
  registry.CloseKey();
  if (!registry.OpenKey(key, true)) throw win::ERegistryException("Failed to create key " + key);
}

// With overwrite false, a value already present is kept, so a repeated installation preserves the
// user's changes to it.
void WriteValues(win::TRegistry& registry, const std::string& key, const TValues& values,
                 bool overwrite) {
  OpenUserKey(registry, key);
  for (const auto& [name, value] : values)
    if (overwrite || !registry.ValueExists(name)) registry.WriteString(name, value);
}

// Restores the cursor however the work ends.
class TBusyCursor {
 public:
  TBusyCursor() : saved_(vcl::Screen()->Cursor()) { vcl::Screen()->SetCursor(vcl::crHourGlass); }
  ~TBusyCursor() { vcl::Screen()->SetCursor(saved_); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  vcl::TCursor saved_;
};

// The folder of SSAPI.DLL: the folder of "SCCServerPath"; when that does not exist, the folder
// the user picks. The chosen folder is recorded once it has proved to hold SSAPI.DLL.
struct TServerFolder {
  std::string folder;
  // Set only for a folder picked in the dialog; one read from the registry needs no recording.
  bool record = false;
};

// Returns the registered folder if it exists, otherwise the one picked. After a cancelled dialog
// the folder is still what the registry gave, possibly empty, and record is false.
TServerFolder FindServerFolder() {
  TServerFolder result;
  {
    win::TRegistry registry(win::KEY_READ);
    registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
    if (registry.OpenKeyReadOnly(kSourceSafeKey))
      result.folder = rtl::ExtractFileDir(registry.ReadString("SCCServerPath"));
  }
  if (!result.folder.empty() && win::DirectoryExists(result.folder)) return result;
  vcl::Application()->MessageBox(
      "Please enter the path to the file SSAPI.DLL - it should reside on your local SourceSafe "
      "installation directory under the directory Win32",
      "Quorvane Setup", vcl::MB_OK | vcl::MB_ICONINFORMATION);
  vcl::TOpenDialog dialog;
  dialog.SetFilter("SourceSafe automation server|SSAPI.DLL");
  dialog.SetDefaultExt("*.dll");
  dialog.SetFileName(kServerFile);
  dialog.SetInitialDir("C:");
  if (!dialog.Execute()) return result;
  result.folder = rtl::ExtractFileDir(dialog.FileName());
  result.record = win::FileExists(InFolder(result.folder, kServerFile));
  return result;
}

}  // namespace

std::string CheckInstallFolder(const std::string& typed) {
  std::string folder = rtl::Trim(typed);
  // Three characters are left alone because "C:\" needs its backslash to mean the root of the
  // drive.
  if (folder.size() > 3) folder = rtl::ExcludeTrailingBackslash(folder);
  const bool full = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                    folder[1] == ':' && folder[2] == '\\';
  if (!full)
    throw rtl::Exception("\"" + folder +
                         "\" is not a full folder path; enter one with its drive, such as "
                         "C:\\Program Files\\Quorvane");
  return folder;
}

std::string ProgramFilesFolder() {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  std::string folder;
  if (registry.OpenKeyReadOnly("Software\\Microsoft\\Windows\\CurrentVersion"))
    folder = rtl::Trim(registry.ReadString("ProgramFilesDir"));
  // The result ends in a backslash in every case, as callers append a name directly. Without a
  // registry value it is a lone backslash, and a path built on that is refused by
  // CheckInstallFolder.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

TInstaller::TInstaller(TSetupKind kind, std::string sourceFolder)
    : kind_(std::move(kind)), sourceFolder_(std::move(sourceFolder)) {}

void TInstaller::Install(const std::string& installFolder) {
  // Declared first, so the cursor is restored even when a later step throws.
  TBusyCursor busy;
  // The check comes before anything is written, so a refused path leaves the system unchanged. The
  // later steps use the normalized folder, not the typed text.
  const std::string folder = CheckInstallFolder(installFolder);
  CopyFiles(folder);
  WriteRegistry(folder);
  RegisterAutomationServer();
}

void TInstaller::CopyFiles(const std::string& installFolder) const {
  // Creates missing parent folders too.
  if (!win::ForceDirectories(installFolder))
    throw rtl::Exception("Cannot create the folder " + installFolder + ": " +
                         win::SysErrorMessage(win::GetLastError()));
  std::vector<std::string> names(std::begin(kDistributionFiles), std::end(kDistributionFiles));
  // For "VssB4.dll" these are VssB4.dll, VssB4.map and QRVB4.dll.
  for (const std::string& name : {kind_.LibraryName, kind_.MapName(), kind_.LoaderName()})
    names.push_back(name);
  // The false argument lets a copy replace an existing file, so installing over an earlier
  // installation updates it.
  for (const std::string& name : names)
    win::CopyFile(InFolder(sourceFolder_, name), InFolder(installFolder, name), false);
  // WriteUninstallEntry puts this copy's name into the uninstall command, so the two names must
  // change together.
  win::CopyFile(InFolder(sourceFolder_, "Setup.exe"),
                InFolder(win::GetWindowsDirectory(), "QuorUnins.exe"), false);
}

void TInstaller::WriteRegistry(const std::string& installFolder) const {
  const std::string addInKey = kind_.AddInKey();
  {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    // Associations and the DontCheckIn list are only filled in where missing; the values written
    // with true below are replaced at each installation.
    WriteValues(registry, addInKey + "\\Assoc",
                kind_.DelphiFamily() ? kDelphiAssociations : kBuilderAssociations, false);
    WriteValues(registry, addInKey + "\\Options", kDontCheckIn, false);
    // The IDE is given the loader, QRVB4.dll for kind 24; the add-in library itself is recorded as
    // DllName in WriteUninstallEntry.
    WriteValues(registry, kind_.VersionControlKey(),
                {{"VcsManager", InFolder(installFolder, kind_.LoaderName())}}, true);
    WriteValues(registry, addInKey + "\\Intl", kLanguages, true);
    for (const auto& [language, words] : kLanguageWords)
      WriteValues(registry, addInKey + language, words, true);
  }
  {
    win::TRegistry help;
    help.SetRootKey(win::HKEY_LOCAL_MACHINE);
    // The false argument opens the key only if it exists; otherwise the help file's folder is not
    // recorded. The value is named after the help file and holds its folder.
    if (help.OpenKey("Software\\Microsoft\\Windows\\Help", false))
      help.WriteString("Quorx.hlp", installFolder);
  }
  WriteUninstallEntry(installFolder);
}

void TInstaller::WriteUninstallEntry(const std::string& installFolder) const {
  try {
    // For kind 24 with Windows in C:\WINDOWS the command is "C:\WINDOWS\QuorUnins.exe /u 24
    // VssB4.dll". The number and the library name are the two arguments KindOfNumber takes.
    std::string command = InFolder(win::GetWindowsDirectory(), "QuorUnins.exe /u ");
    command += std::to_string(kind_.Kind);
    command += ' ';
    command += kind_.LibraryName;
    const TValues entry = {{"DisplayName", kind_.Title()}, {"UninstallString", command}};
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
    try {
      WriteValues(registry, kind_.UninstallKey(), entry, true);
    } catch (const rtl::Exception&) {
      // Writing to HKEY_LOCAL_MACHINE can need rights the user lacks; the entry then goes under
      // the user's own root.
      registry.SetRootKey(win::HKEY_CURRENT_USER);
      WriteValues(registry, kind_.UninstallKey(), entry, true);
    }
    // Needed when the first attempt succeeded, as the root is then still HKEY_LOCAL_MACHINE, while
    // the add-in's key belongs to the user.
    registry.SetRootKey(win::HKEY_CURRENT_USER);
    WriteValues(registry, kind_.AddInKey(),
                {{"Path", installFolder}, {"DllName", InFolder(installFolder, kind_.LibraryName)}},
                true);
  } catch (const rtl::Exception&) {
    // The uninstall entry is a convenience: the installation goes on without it.
  }
}

void TInstaller::RegisterAutomationServer() const {
  try {
    // Creating the object is the test itself; the result is dropped at once, and success means
    // nothing needs registering.
    ssapi::CreateVSSDatabase();
    return;
  } catch (const rtl::Exception&) {
    // Not registered, or its server does not load: SSAPI.DLL registers itself below.
  }
  const TServerFolder server = FindServerFolder();
  if (!server.folder.empty()) {
    // A library that does not load, or lacks the export, is passed over without a message.
    if (win::HMODULE library = win::LoadLibrary(InFolder(server.folder, kServerFile))) {
      if (auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
              win::GetProcAddress(library, "DllRegisterServer")))
        registerServer();
      // Only after the call has returned, since the function's code lives in the library.
      win::FreeLibrary(library);
    }
  }
  // Spares the user the question next time: FindServerFolder takes the folder part of this value,
  // so C:\VSS\Win32\SSSCC.DLL leads it back to C:\VSS\Win32. It depends on SSAPI.DLL having been
  // found there, not on the outcome of the registration.
  if (server.record) {
    try {
      win::TRegistry registry;
      registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
      if (registry.OpenKey(kSourceSafeKey, true))
        registry.WriteString("SCCServerPath", InFolder(server.folder, "SSSCC.DLL"));
    } catch (const rtl::Exception&) {
      // The registration reports nothing.
    }
  }
}

}  // namespace setup
