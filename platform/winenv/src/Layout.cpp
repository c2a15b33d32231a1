/*
 * Lays out a complete environment under a new or empty folder: Windows folders and keys, then
 * SourceSafe, a host IDE, the add-in, its distribution and the databases, as far as the options
 * ask for them. LayOutEnvironment checks the options and the folder first, makes the prefix
 * current for the duration, and lets TEnvironmentLayout do the steps. These share one report:
 * earlier steps fill in paths, accounts and notes that later steps and the two closing files read.
 * Optional programs that are missing become notes, while other failures end the layout with an
 * exception.
 */
#include "winenv/Layout.h"

#include "AddInRegistration.h"
#include "Databases.h"
#include "DemoDatabase.h"
#include "MachineKeys.h"
#include "Passwords.h"
#include "hostide/HostVariant.h"
#include "rtl/Strings.h"
#include "sourcesafe/Engine.h"
#include "ssapi/OleErrors.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/System.h"
#include "winenv/Distribution.h"
#include "winenv/EnvironmentFiles.h"
#include "winenv/Locations.h"
#include "winenv/PrefixScope.h"
#include "winenv/Programs.h"

namespace fs = std::filesystem;

namespace winenv {

RTL_DEFINE_ABSTRACT_CLASS(EWinEnvError, rtl::Exception)

const TAccount* TLayoutReport::FindAccount(const std::string& database,
                                           const std::string& user) const {
  // The pointer leads into the accounts vector, so it is good only until an account is added or
  // the report goes away. Null means that no account matches both names.
  for (const TAccount& account : accounts)
    if (rtl::SameText(account.database, database) && rtl::SameText(account.user, user))
      return &account;
  return nullptr;
}

namespace {

// Turns a failed creation into an exception, so callers need not check a result.
void ForceFolder(const std::string& folder) {
  if (!win::ForceDirectories(folder)) win::RaiseLastOSError();
}

// Holds references only, so options and report must outlive it. It has to run while the prefix is
// in effect and drive C is mapped, because its steps work with Windows paths.
class TEnvironmentLayout {
 public:
  TEnvironmentLayout(const TLayoutOptions& options, TLayoutReport& report)
      : options_(options), report_(report) {}

  // The order matters: SourceSafe and the host IDE come before what builds on them, and the last
  // two steps read the current database and the accounts that the database steps leave in the
  // report.
  void Run() {
    LayOutWindows();
    if (options_.sourceSafe) LayOutSourceSafe();
    if (!options_.host.empty()) LayOutHostIde();
    if (options_.addIn)
      report_.addInLibrary =
          RegisterAddIn(FindHostInstall(options_.host)->variantId, options_.binDir);
    // CheckOptions has already refused a distribution without a known host, so the lookup has a
    // value here.
    if (options_.distribution)
      report_.distributionFolder = LayOutDistribution(FindHostInstall(options_.host)->variantId,
                                                      options_.binDir, kDistributionFolder);
    if (options_.database) LayOutCommonDatabase();
    // Runs after the common database, so when both are asked for, the demo's database ends up as
    // the current one.
    if (options_.demo) LayOutDemo();
    if (!report_.currentDatabaseIni.empty()) NameSSExeDatabase();
    if (options_.storeLogin) StoreLogin();
  }

 private:
  // Copies a program the build may not have made yet; a note says when it is missing.
  std::string PlaceOptional(const std::string& name, const std::string& folder) {
    // The name is passed on as the target name, so the copy keeps the spelling asked for even if
    // the built file differs in case. When nothing is found, the result is empty and the layout
    // goes on.
    if (auto built = FindBuiltFile(options_.binDir, name))
      return CopyIntoEnvironment(*built, folder, name);
    report_.notes.push_back(name + " is not built yet (not in " + options_.binDir.string() + ")");
    return {};
  }

  void LayOutWindows() {
    for (const char* folder : {kWindowsFolder, kSystemFolder, kTempFolder, kHelpFolder,
                               kProgramFilesFolder, kCommonFilesFolder})
      ForceFolder(folder);
    WriteMachineString(kWindowsVersionKey, "ProgramFilesDir", kProgramFilesFolder);
    WriteMachineString(kWindowsVersionKey, "CommonFilesDir", kCommonFilesFolder);
    // WinHelp's list of help files (name = folder); programs that bring help add to it.
    CreateMachineKey(kHelpKey);
    for (const char* program : {"Notepad.exe", "WinHlp32.exe"})
      PlaceOptional(program, kWindowsFolder);
  }

  void LayOutSourceSafe() {
    // The server is the one SourceSafe program that must be there; the two placed below it only
    // leave a note when they are missing.
    const auto server = FindBuiltFile(options_.binDir, kSourceSafeServerFile);
    if (!server)
      throw EWinEnvError(std::string(kSourceSafeServerFile) + " is not in " +
                         options_.binDir.string() + "; build it or lay out with --no-sourcesafe");
    const std::string serverPath =
        CopyIntoEnvironment(*server, kSourceSafeFolder, kSourceSafeServerFile);
    PlaceOptional(kSourceSafeProgramFile, kSourceSafeFolder);
    PlaceOptional(kSourceSafeExplorerFile, kSourceSafeFolder);
    // Written before the check on registration, so the key is there even when the server is left
    // unregistered.
    WriteMachineString(kSourceSafeKey, "SCCServerPath",
                       JoinPath(kSourceSafeFolder, kSccServerFile));
    if (!options_.registerServer) {
      report_.notes.push_back(std::string(kSourceSafeServerFile) +
                              " is not registered as SourceSafe's automation server");
      return;
    }
    const ssapi::HRESULT result = RegisterAutomationServer(serverPath);
    // Only S_OK passes; another success code would also be raised as an error.
    if (result != ssapi::S_OK)
      throw EWinEnvError("Registering " + serverPath +
                         " failed: " + ssapi::EOleSysError("", result).Message() + " (0x" +
                         rtl::IntToHex(result, 8) + ")");
  }

  void LayOutHostIde() {
    const std::optional<THostInstall> install = FindHostInstall(options_.host);
    const std::vector<std::string> names = HostProgramNames(install->variantId);
    std::optional<fs::path> program;
    // The first name that is found wins, so the order of HostProgramNames decides. For "B4" that
    // is BCB.EXE, then HostIde.exe, then HostIde.
    for (const std::string& name : names)
      if ((program = FindBuiltFile(options_.binDir, name))) break;
    if (!program) {
      std::string tried;
      for (const std::string& name : names) tried += (tried.empty() ? "" : ", ") + name;
      report_.notes.push_back("The host IDE program is not built yet (none of " + tried + " in " +
                              options_.binDir.string() + "); the host IDE is left out");
      // Leaves hostProgram empty, which keeps the "Host IDE" line out of the text file, and skips
      // TLibImp.exe and the RootDir key as well.
      return;
    }
    // Windows starts programs by names with an extension; a host build may give none.
    std::string name = program->filename().string();
    // A built "HostIde" is thus copied as "HostIde.exe"; a name that has an extension stays as it
    // is.
    if (!program->has_extension()) name += ".exe";
    report_.hostProgram = CopyIntoEnvironment(*program, install->binFolder, name);
    PlaceOptional("TLibImp.exe", install->binFolder);
    const hostide::THostVariant* variant = hostide::FindHostVariant(install->variantId);
    WriteMachineString(variant->BaseRegistryKey(), "RootDir", install->folder);
  }

  void LayOutCommonDatabase() {
    // Admin and the user get separate passwords. The database is created with the first, then
    // opened as Admin to add the user with the second.
    const std::string admin = NewPassword();
    const std::string password = NewPassword();
    CreateDatabase(kCommonDatabaseFolder, admin, options_);
    OpenDatabase(kCommonDatabaseFolder, sourcesafe::kAdminUser, admin, win::GetComputerName())
        ->AddUser(report_.user, password);
    // Both accounts go into the report, from which the text file lists them and StoreLogin picks
    // the user's.
    report_.accounts.push_back({kCommonDatabaseName, sourcesafe::kAdminUser, admin});
    report_.accounts.push_back({kCommonDatabaseName, report_.user, password});
    ListDatabase(kCommonDatabaseName, kCommonDatabaseFolder);
    SetCurrentDatabase(kCommonDatabaseFolder);
    report_.currentDatabaseIni = JoinPath(kCommonDatabaseFolder, kSrcSafeIniName);
  }

  void LayOutDemo() {
    // The returned list is a temporary that lives as long as the loop, so its accounts can be
    // moved out of it.
    for (TAccount& account : BuildDemoDatabase(report_.user, options_))
      report_.accounts.push_back(std::move(account));
    // The demo opens its own database first.
    SetCurrentDatabase(kDemoDatabaseFolder);
    report_.currentDatabaseIni = JoinPath(kDemoDatabaseFolder, kSrcSafeIniName);
  }

  void StoreLogin() {
    // Chooses the demo first, matching the order in Run, so that the account belongs to the
    // database that currentDatabaseIni names.
    const std::string database = options_.demo ? kDemoDatabaseName : kCommonDatabaseName;
    const TAccount* account = report_.FindAccount(database, report_.user);
    // The login is kept for the add-in, so this needs the add-in or its distribution, and an
    // account of the user in the chosen database. With neither database laid out, the lookup gives
    // null and this throws.
    if (!(options_.addIn || options_.distribution) || !account)
      throw EWinEnvError("no login to keep: the add-in or the database is missing");
    StoreAddInLogin(FindHostInstall(options_.host)->variantId, report_.currentDatabaseIni,
                    account->user, account->password);
  }

  // SS.EXE without SSDIR uses the database its own srcsafe.ini names: the current one.
  void NameSSExeDatabase() {
    // Cuts at the last backslash, so C:\Db\srcsafe.ini gives C:\Db: the setting names the folder,
    // not the ini file.
    const std::string folder =
        report_.currentDatabaseIni.substr(0, report_.currentDatabaseIni.find_last_of('\\'));
    report_.ssExeIni = JoinPath(kSourceSafeFolder, kSrcSafeIniName);
    const std::string text = "; The database SS.EXE uses when SSDIR is not set\r\n" +
                             std::string(kDatabasePathKey) + " = " + folder + "\r\n";
    if (!win::WriteFileText(report_.ssExeIni, text)) win::RaiseLastOSError();
  }

  const TLayoutOptions& options_;
  TLayoutReport& report_;
};

// Runs before anything is created, so a refused combination leaves no trace on disk.
void CheckOptions(const TLayoutOptions& options) {
  if (options.distribution && options.host.empty())
    throw EWinEnvError("The add-in's distribution is made for a host IDE: name one");
  if (!options.host.empty() && !FindHostInstall(options.host))
    throw EWinEnvError("Unknown host IDE \"" + options.host + "\"");
  if ((options.database || options.demo) && !options.sourceSafe)
    throw EWinEnvError("A SourceSafe database needs SourceSafe: leave out the database too");
  // Each database already has an Admin account of its own, and accounts are looked up by name
  // regardless of case, so "admin" is refused too.
  if (rtl::SameText(options.user, sourcesafe::kAdminUser))
    throw EWinEnvError("The environment's user cannot be SourceSafe's own Admin");
  std::error_code ec;
  // The folder is required only if SourceSafe or a host IDE is to be copied from it. Otherwise a
  // missing one merely turns the optional Windows programs into notes.
  if ((options.sourceSafe || !options.host.empty()) && !fs::is_directory(options.binDir, ec))
    throw EWinEnvError("The binary folder " + options.binDir.string() + " does not exist");
}

// A fresh environment only: nothing that is there already is touched.
void CheckPrefixIsFree(const fs::path& prefix) {
  // A missing path is fine, since it is created later; an existing one must be an empty folder.
  std::error_code ec;
  if (!fs::exists(prefix, ec)) return;
  if (!fs::is_directory(prefix, ec))
    throw EWinEnvError(prefix.string() + " exists and is not a folder");
  if (!fs::is_empty(prefix, ec))
    throw EWinEnvError(prefix.string() +
                       " is not empty; an environment is laid out in a new or empty folder");
}

}  // namespace

TLayoutReport LayOutEnvironment(const fs::path& prefix, const TLayoutOptions& options) {
  CheckOptions(options);
  TLayoutReport report;
  // An absolute path keeps the recorded locations and the QRV_PREFIX value in the text file usable
  // from another current folder.
  report.prefix = fs::absolute(prefix).lexically_normal();
  if (!report.prefix.has_filename()) report.prefix = report.prefix.parent_path();  // "a/b/"
  CheckPrefixIsFree(report.prefix);
  std::error_code ec;
  // Once this folder exists the prefix is no longer empty. Nothing here removes it when a later
  // step throws, so another attempt needs an emptied or different folder.
  fs::create_directories(report.prefix / "drive_c", ec);
  if (ec) throw EWinEnvError("Cannot create " + report.prefix.string() + ": " + ec.message());

  // Lasts until the function returns or throws, then puts the previous prefix and current folder
  // back. Mapping the drive and all later steps depend on it.
  TPrefixScope scope(report.prefix);
  win::MapDrive('C', report.prefix / "drive_c");
  report.user = options.user.empty() ? win::GetUserName() : options.user;
  TEnvironmentLayout(options, report).Run();
  // Both files come last because they describe the filled report, including the notes on what was
  // left out.
  WriteManifest(report, options);
  WriteReadMe(report);
  return report;
}

}  // namespace winenv
