/*
 * Lays out an environment in a temporary folder, points the process at it, and undoes both on
 * destruction. The constructor saves the old prefix and current folder first, then runs the layout
 * and activates the result; the destructor restores what was saved only if this environment is
 * still the active one. The layout report is the source for the paths, accounts and login
 * variables handed to tests. File access goes through HostPath, which translates under this
 * environment's own prefix, so it works while another environment is active.
 */
#include "winenv/testing/TestEnvironment.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "rtl/Paths.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Files.h"
#include "winenv/Locations.h"
#include "winenv/PrefixScope.h"

namespace fs = std::filesystem;

namespace winenv {

namespace {

// Keeps an unset variable apart from an empty one, so the destructor knows whether to set or unset
// it. The value is copied because a later change of the environment can invalidate the pointer
// from getenv.
std::optional<std::string> CurrentPrefixVariable() {
  if (const char* value = std::getenv("QRV_PREFIX")) return std::string(value);
  return std::nullopt;
}

// Permissions are changed during the walk, not after it: the iterator enters a folder only when it
// advances, and by then that folder is already readable again.
void RemoveFolder(const fs::path& folder) {
  std::error_code ec;
  // Read-only files and folders carry no write permission; give it back so everything can go.
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(folder, ec);
}

}  // namespace

TLayoutOptions TestEnvironment::DefaultOptions() {
  TLayoutOptions options;
  options.binDir = BinDir();
  options.pwhashOpsLimit = 1;
  options.pwhashMemLimit = 8192;
  return options;
}

TLayoutOptions TestEnvironment::OptionsWithoutHost() {
  TLayoutOptions options = DefaultOptions();
  // An empty host code is how the options say that no IDE is wanted.
  options.host.clear();
  return options;
}

fs::path TestEnvironment::BinDir() {
  // A variable set to an empty string counts as unset.
  if (const char* dir = std::getenv("QRV_BIN_DIR"); dir && *dir) return dir;
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

TestEnvironment::TestEnvironment() : TestEnvironment(DefaultOptions()) {}

TestEnvironment::TestEnvironment(const TLayoutOptions& options)
    : savedPrefix_(CurrentPrefixVariable()), savedCurrentDir_(win::GetCurrentDir()) {
  std::string pattern = (fs::temp_directory_path() / "qrv-env-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so from here on pattern holds the real folder
  // name.
  if (!::mkdtemp(pattern.data())) throw EWinEnvError("Cannot make a temporary folder");
  TLayoutOptions layout = options;
  if (layout.binDir.empty()) layout.binDir = BinDir();
  try {
    report_ = LayOutEnvironment(pattern, layout);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the folder has to be
    // removed here.
    RemoveFolder(pattern);
    throw;
  }
  // Must follow the layout, since Activate reads the prefix from report_.
  Activate();
}

TestEnvironment::~TestEnvironment() {
  // With first and second made in that order, destroying second puts first's prefix back, and
  // destroying first then restores the original. An environment that is not active leaves the
  // process alone, or it would pull it away from the one in use.
  if (IsActive()) {
    if (savedPrefix_)
      win::SetEnvironmentPrefix(*savedPrefix_);
    else
      ::unsetenv("QRV_PREFIX");
    win::SetCurrentDir(savedCurrentDir_);
  }
  RemoveFolder(report_.prefix);
}

void TestEnvironment::Activate() {
  win::SetEnvironmentPrefix(report_.prefix);
  win::SetCurrentDir("C:\\");
}

bool TestEnvironment::IsActive() const {
  const auto current = CurrentPrefixVariable();
  return current && fs::path(*current) == report_.prefix;
}

std::string TestEnvironment::Password(const std::string& database, const std::string& user) const {
  const TAccount* account = report_.FindAccount(database, user);
  if (!account) throw EWinEnvError("The environment has no account of " + user + " in " + database);
  return account->password;
}

std::string TestEnvironment::SourceSafeFolder() const { return kSourceSafeFolder; }
std::string TestEnvironment::SSExe() const {
  return JoinPath(kSourceSafeFolder, kSourceSafeProgramFile);
}
std::string TestEnvironment::SSAPI() const {
  return JoinPath(kSourceSafeFolder, kSourceSafeServerFile);
}

// With no database named, the name is worked out from the current srcsafe.ini, because the
// password lookup needs a name. Throws EWinEnvError when the user has no account in that database.
win::TStartupInfo TestEnvironment::LoginStartup(const std::string& database) const {
  std::string ini = report_.currentDatabaseIni;
  std::string name = database;
  // Every name other than the demo's selects the common folder; a wrong name is caught below,
  // where Password finds no account for it.
  if (!database.empty())
    ini = JoinPath(database == kDemoDatabaseName ? kDemoDatabaseFolder : kCommonDatabaseFolder,
                   kSrcSafeIniName);
  else
    name = rtl::SameFileName(ini, JoinPath(kDemoDatabaseFolder, kSrcSafeIniName))
               ? kDemoDatabaseName
               : kCommonDatabaseName;
  win::TStartupInfo startup;
  startup.environment["QRV_PREFIX"] = report_.prefix.string();
  startup.environment["QRV_USERNAME"] = report_.user;
  startup.environment["SSUSER"] = report_.user;
  startup.environment["SSPWD"] = Password(name, report_.user);
  // SSDIR takes the folder and not the file: C:\VSS\Common\srcsafe.ini gives C:\VSS\Common.
  startup.environment["SSDIR"] = rtl::ExtractFileDir(ini);
  return startup;
}

fs::path TestEnvironment::HostPath(const std::string& windowsPath) const {
  TPrefixScope scope(report_.prefix);
  return win::ToHostPath(windowsPath);
}

void TestEnvironment::WriteFile(const std::string& windowsPath, const std::string& content) const {
  const fs::path host = HostPath(windowsPath);
  fs::create_directories(host.parent_path());
  // Binary mode here and in ReadFile keeps CR LF and other bytes as they are.
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out << content;
  // Output is buffered, so a write error may show only once the stream is flushed.
  if (!out.flush()) throw EWinEnvError("Cannot write " + windowsPath);
}

std::optional<std::string> TestEnvironment::ReadFile(const std::string& windowsPath) const {
  std::ifstream in(HostPath(windowsPath), std::ios::binary);
  // A file that cannot be opened gives nullopt, while an empty file gives an empty string.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace winenv
