/*
 * Turns SourceSafe's machine-wide registry key, named by the product profile, into database names
 * and program paths. Databases are values of the subkey "Databases", name to folder, while the
 * current one is kept only as a folder, so its name is found by comparing paths. The program
 * folder comes from the stored path of a server file or, when that leads nowhere, from the loaded
 * automation library, and is then written back for the next call.
 */
#include "addin/settings/TRegVSS.h"

#include <exception>

#include "addin/core/Globals.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "ssapi/Activation.h"
#include "win/Files.h"
#include "win/Module.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegVSS, TReg)

namespace {

constexpr const char* kDatabasesKey = "Databases";
constexpr const char* kSrcSafeIni = "\\SrcSafe.ini";
constexpr const char* kSccServerFile = "\\SSSCC.DLL";
constexpr const char* kServerModule = "SSAPI.DLL";
constexpr const char* kSSExe = "\\SS.EXE";

}  // namespace

void TRegVSS::PrepareRegistry(TQRVRegistry& registry) {
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  registry.SetKeyPath(QRVGlobals()->SSKey);
}

std::string TRegVSS::GetCurrentDatabase() {
  const TQRVGlobals* globals = QRVGlobals();
  // This value only serves as the default of the next read: the automation interface's own value
  // wins when it is stored.
  const std::string current = Registry().ReadString(globals->CurrentDatabaseValueName, {});
  const std::string folder = Registry().ReadString(globals->APICurrentDatabaseValueName, current);
  // No current folder matches no database (not even one listed with an empty folder).
  if (folder.empty()) return {};
  // The stored folder gets the same suffix as GetDatabaseIni adds, so "c:\vss" finds the database
  // listed with "C:\VSS".
  const std::string iniPath = folder + kSrcSafeIni;
  rtl::TStringList names;
  GetDatabaseNames(names);
  for (int i = 0; i < names.Count(); ++i)
    if (rtl::AnsiSameText(GetDatabaseIni(names[i]), iniPath)) return names[i];
  return {};
}

void TRegVSS::SetCurrentDatabase(const std::string& name) {
  Registry().WriteString(QRVGlobals()->APICurrentDatabaseValueName,
                         rtl::ExtractFileDir(GetDatabaseIni(name)));
}

std::string TRegVSS::GetSourceSafeFolder() {
  std::string folder =
      rtl::ExtractFileDir(Registry().ReadString(QRVGlobals()->SCCServerPathValueName, {}));
  // The value names a file: "C:\VSS\SSSCC.DLL" gives "C:\VSS", which counts only while that folder
  // exists.
  if (!folder.empty() && win::DirectoryExists(folder)) return folder;
  folder = FindAutomationServerFolder();
  if (!folder.empty()) {
    try {
      SetSourceSafeFolder(folder);
    } catch (const win::ERegistryException&) {
      // Without the right to write under HKEY_LOCAL_MACHINE the repair waits for another time.
    }
  }
  return folder;
}

void TRegVSS::SetSourceSafeFolder(const std::string& folder) {
  Registry().WriteString(QRVGlobals()->SCCServerPathValueName, folder + kSccServerFile);
}

std::string TRegVSS::FindAutomationServerFolder() {
  try {
    // GetModuleHandle finds only libraries already loaded into this process, so the object is
    // created first and held until the path is read.
    ssapi::ComPtr<ssapi::IVSSDatabase> database = ssapi::CreateVSSDatabase();
    if (!database) return {};
    win::HMODULE server = win::GetModuleHandle(kServerModule);
    if (!server) return {};
    return rtl::ExtractFileDir(win::GetModuleFileName(server));
  } catch (const std::exception&) {
    return {};  // not installed or not registered: no folder
  }
}

void TRegVSS::GetDatabaseNames(rtl::TStrings& list) {
  TSubKeyScope databases(Registry(), kDatabasesKey);
  Registry().GetValueNames(list);
}

std::string TRegVSS::GetDatabaseIni(const std::string& name) {
  TSubKeyScope databases(Registry(), kDatabasesKey);
  // A name that is not listed still gives "\SrcSafe.ini", not an empty string.
  return Registry().ReadString(name, {}) + kSrcSafeIni;
}

void TRegVSS::AddDatabase(const std::string& name, const std::string& iniPath) {
  TSubKeyScope databases(Registry(), kDatabasesKey);
  Registry().WriteString(name, rtl::ExtractFileDir(iniPath));
}

std::string TRegVSS::GetSSExePath() { return GetSourceSafeFolder() + kSSExe; }

}  // namespace qrv
