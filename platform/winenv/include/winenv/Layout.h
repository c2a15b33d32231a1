#pragma once
// Lays out a fresh Windows environment under a prefix folder: drive C: with the Windows, temporary
// and program folders, the registry hives with the values Windows and SourceSafe hold, SourceSafe's
// programs (SSAPI.DLL registered through its own DllRegisterServer), a default SourceSafe database,
// the host IDE in its folder, and on request the demo database with its sample project.
//
// The programs are copied from a build's binary folder; copies, not links, so that every
// environment loads its own SSAPI.DLL and the library's registration names this environment's file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "rtl/Exception.h"

namespace winenv {

// The environment cannot be laid out: the prefix is in use, a required program is missing, a
// registration failed, an option is wrong.
class EWinEnvError : public rtl::Exception {
  RTL_DECLARE_CLASS(EWinEnvError)
 public:
  using Exception::Exception;
};

struct TLayoutOptions {
  std::filesystem::path binDir;  // where the built programs are; required
  bool sourceSafe = true;        // SourceSafe's folder, programs and registry values
  bool registerServer = true;    // SSAPI.DLL's automation registration
  bool database = true;          // the default database "Common"
  bool demo = false;             // the demo database and the sample project
  bool addIn = false;            // the add-in registered with the host IDE, as its installer does
  // With addIn or distribution: the user's login to the current database kept by the add-in, as after a login
  // with "Save password" ticked (the password sealed for the user).
  bool storeLogin = false;
  // The add-in's distribution for the host IDE in kDistributionFolder, for Setup.exe to install.
  bool distribution = false;
  // The host IDE: a variant id or name as hostide::FindHostVariant takes it ("D3", "Delphi 4");
  // empty leaves the host IDE out.
  std::string host = "D3";
  // The SourceSafe user this environment is for; empty means the Windows user name.
  std::string user;
  // Password hash cost of the databases made here; 0 keeps the engine's default. Tests lower it.
  unsigned long long pwhashOpsLimit = 0;
  std::size_t pwhashMemLimit = 0;
};

// A SourceSafe login made by the layout. The passwords are generated for each environment.
struct TAccount {
  std::string database;  // the database's name: "Common", "Demo"
  std::string user;
  std::string password;
};

struct TLayoutReport {
  std::filesystem::path prefix;
  std::string user;                // the environment's SourceSafe user
  std::string currentDatabaseIni;  // "C:\VSS\Common\srcsafe.ini"; empty without a database
  std::string ssExeIni;            // SS.EXE's srcsafe.ini, which names that database
  std::string hostProgram;         // Windows path of the placed host IDE program; empty when none
  std::string addInLibrary;        // Windows path of the registered add-in library; empty when none
  std::string distributionFolder;  // Windows path of the add-in's distribution; empty when none
  std::vector<TAccount> accounts;
  // What was left out and why (a program that is not built yet, for example).
  std::vector<std::string> notes;

  // The account of a user in a database; nullptr when there is none.
  const TAccount* FindAccount(const std::string& database, const std::string& user) const;
};

// Lays out a fresh environment. The prefix must not exist or be an empty folder; it is made
// absolute. The process's own environment prefix is pointed at it while the layout runs and is
// given back afterwards. Raises EWinEnvError (or the error of the failing part) and leaves what
// was made so far in place for inspection.
TLayoutReport LayOutEnvironment(const std::filesystem::path& prefix, const TLayoutOptions& options);

}  // namespace winenv
