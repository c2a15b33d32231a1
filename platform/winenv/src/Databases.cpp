/*
 * Connects the SourceSafe engine, which is given host paths, with the Windows paths of an
 * environment, and enters databases in the registry. A folder needs CreateDatabase before
 * OpenDatabase can log in to it; listing it and making it current are separate steps for the
 * caller.
 */
#include "Databases.h"

#include "MachineKeys.h"
#include "win/Drives.h"
#include "winenv/Locations.h"

namespace winenv {

void CreateDatabase(const std::string& folder, const std::string& adminPassword,
                    const TLayoutOptions& options) {
  sourcesafe::TCreateOptions create;
  create.adminPassword = adminPassword;
  create.pwhashOpsLimit = options.pwhashOpsLimit;
  create.pwhashMemLimit = options.pwhashMemLimit;
  sourcesafe::TDatabase::Create(win::ToHostPath(folder), create);
}

std::unique_ptr<sourcesafe::TDatabase> OpenDatabase(const std::string& folder,
                                                    const std::string& user,
                                                    const std::string& password,
                                                    const std::string& machine) {
  sourcesafe::TSessionOptions session;
  session.machine = machine;
  session.toHostPath = [](const std::string& local, bool* missing) {
    return win::HostPathOf(local, missing);
  };
  session.toLocalPath = [](const std::filesystem::path& file) { return win::ToWindowsPath(file); };
  // The engine opens the ini file, not the folder: "C:\VSS\Demo" becomes "C:\VSS\Demo\srcsafe.ini"
  // before it is turned into a host path.
  return sourcesafe::TDatabase::Open(win::ToHostPath(JoinPath(folder, kSrcSafeIniName)), user,
                                     password, std::move(session));
}

void ListDatabase(const std::string& name, const std::string& folder) {
  WriteMachineString(kDatabasesKey, name, folder);
}

void SetCurrentDatabase(const std::string& folder) {
  // Both values get the same folder, so they cannot drift apart through this function.
  WriteMachineString(kSourceSafeKey, "Current Database", folder);
  WriteMachineString(kSourceSafeKey, "API Current Database", folder);
}

}  // namespace winenv
