#pragma once
// A logged-in SS.EXE run: the database session, the user's current project and the mapping of
// the command's item names and local paths.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "sourcesafe/Engine.h"

namespace ssexe {

// The login failed for a wrong user name or password: exit code 50.
class ELoginFailed : public rtl::Exception {
  RTL_DECLARE_CLASS(ELoginFailed)
 public:
  using rtl::Exception::Exception;
};

// The srcsafe.ini beside SS.EXE names the database SS.EXE uses when SSDIR is not set:
// "Database_Path = C:\VSS\Common" (the folder of that database's srcsafe.ini).
constexpr const char* kProgramIniName = "srcsafe.ini";
constexpr const char* kDatabasePathKey = "Database_Path";

// The folder (or srcsafe.ini) of the database: -SSDIR=, else SSDIR, else the database that the
// srcsafe.ini beside SS.EXE names. A Windows path.
std::string DatabaseFolder(const TOptions& options);
// How SS.EXE opens databases: its machine name, its lock time-out and Windows paths.
sourcesafe::TSessionOptions EngineOptions();

class TSession {
 public:
  // Logs in with SSUSER, SSPWD and the database of DatabaseFolder, overridden by
  // -Yuser[,password]. Without a user name the Windows user name is used.
  static std::unique_ptr<TSession> Login(const TOptions& options);

  sourcesafe::TDatabase& Database() { return *database_; }

  // The user's current project, "$/" until CP chooses another; kept per user in the database
  // folder, so it lasts from one run to the next. Raises ECommandError when it has gone since.
  std::string CurrentProject();
  void SetCurrentProject(const std::string& spec);

  // A full SourceSafe path for a name given on the command line: "$/..." as it is, anything
  // else relative to the current project.
  std::string FullSpec(const std::string& name);
  sourcesafe::TItemInfo Lookup(const std::string& name, bool deleted = false);
  sourcesafe::TItemInfo LookupFile(const std::string& name);
  sourcesafe::TItemInfo LookupProject(const std::string& name);
  // The file that a local path is the working copy of: the path lies in the working folder of a
  // project (or below it, in the folders of its sub-projects). Raises ECommandError saying
  // plainly when the path is in no working folder, or names no file there.
  sourcesafe::TItemInfo LookupLocalFile(const std::string& localPath);

  // The local folder of a project: the given one, else the user's working folder of the project
  // (inherited from the projects above it), else `fallback` (the current folder when empty). A
  // full Windows path.
  std::string LocalFolder(const sourcesafe::TItemInfo& project,
                          const std::optional<std::string>& given,
                          const std::string& fallback = {});
  // The local path of a file: its project's local folder and its name.
  std::string LocalPath(const sourcesafe::TItemInfo& file,
                        const std::optional<std::string>& folder);

 private:
  explicit TSession(std::unique_ptr<sourcesafe::TDatabase> database);
  std::filesystem::path UserIniFile();

  std::unique_ptr<sourcesafe::TDatabase> database_;
};

// The host path of a Windows path given on the command line (relative to the current folder);
// raises ECommandError with a one-line message when no drive holds it.
std::filesystem::path HostPath(const std::string& windowsPath, bool* missing = nullptr);
// A full Windows path for a path given on the command line.
std::string FullWindowsPath(const std::string& path);
// folder + "\" + name, without doubling a separator at the folder's end.
std::string JoinWindowsPath(const std::string& folder, const std::string& name);

}  // namespace ssexe
