#include "Session.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "UserIni.h"
#include "rtl/Strings.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"
#include "win/Errors.h"
#include "win/Files.h"
#include "win/Module.h"
#include "win/System.h"

namespace ssexe {

constexpr int kBusyTimeoutMs = 4000;
constexpr auto kUserIniPermissions = std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read;

RTL_DEFINE_ABSTRACT_CLASS(ELoginFailed, rtl::Exception)

namespace {

using sourcesafe::TItemInfo;
using sourcesafe::TItemType;

std::string Environment(const char* name) {
  return win::GetEnvironmentVariable(name).value_or(std::string());
}

// The value of "Key = Value" in an ini file without sections (srcsafe.ini, ss.ini); nullopt when
// the file or the key is missing. Blanks around the key and before the value go; the value keeps
// its trailing blanks, which belong to a name ("$/p " is not "$/p").
std::optional<std::string> ReadIniValue(const std::filesystem::path& file, std::string_view key) {
  std::ifstream in(file);
  std::optional<std::string> value;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (!rtl::SameText(rtl::Trim(line.substr(0, eq)), key)) continue;
    value = rtl::TrimLeft(line.substr(eq + 1));
  }
  return value;
}

// The database SS.EXE uses without SSDIR: the one that the srcsafe.ini in SS.EXE's own folder
// names with "Database_Path" (a folder, or its srcsafe.ini; relative to SS.EXE's folder).
std::string DefaultDatabase() {
  const std::string program = win::GetModuleFileName(nullptr);
  const std::string folder = program.substr(0, program.find_last_of('\\'));
  const std::string ini = JoinWindowsPath(folder, kProgramIniName);
  std::optional<std::string> path;
  try {
    path = ReadIniValue(win::HostPathOf(ini), kDatabasePathKey);
  } catch (const win::EOSError&) {
  }
  if (!path || rtl::Trim(*path).empty())
    throw ECommandError(
        "No SourceSafe database: set SSDIR to the folder of srcsafe.ini, or name it "
        "with \"" +
        std::string(kDatabasePathKey) + " = <folder>\" in " + ini);
  const std::string value = rtl::Trim(*path);
  const bool full = value.size() > 1 && (value[1] == ':' || value[0] == '\\');
  return full ? value : JoinWindowsPath(folder, value);
}

// A folder name for the user that no user name can turn into a path outside the database
// folder: letters and digits as they are (lower case), every other byte as "_" and two hex digits.
std::string UserFolderName(const std::string& user) {
  static const char hex[] = "0123456789abcdef";
  std::string name;
  for (unsigned char c : user) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      name += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      name += static_cast<char>(c - 'A' + 'a');
    } else {
      name += '_';
      name += hex[c >> 4];
      name += hex[c & 15];
    }
  }
  return name;
}

}  // namespace

std::string JoinWindowsPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

std::filesystem::path HostPath(const std::string& windowsPath, bool* missing) {
  try {
    return win::HostPathOf(windowsPath, missing);
  } catch (const win::EOSError& e) {
    throw ECommandError(e.Message());
  }
}

std::string FullWindowsPath(const std::string& path) {
  try {
    return win::ExpandWindowsPath(path);
  } catch (const win::EOSError& e) {
    throw ECommandError(e.Message());
  }
}

std::string DatabaseFolder(const TOptions& options) {
  const std::string folder = options.Value("SSDIR=").value_or(Environment("SSDIR"));
  return folder.empty() ? DefaultDatabase() : folder;
}

sourcesafe::TSessionOptions EngineOptions() {
  sourcesafe::TSessionOptions session;
  session.machine = win::GetComputerName();
  // The add-in ends an SS.EXE run after a few seconds and reads that as a failed login, so a
  // locked database must fail with its own message well before then.
  session.busyTimeoutMs = kBusyTimeoutMs;
  session.toHostPath = [](const std::string& path, bool* missing) {
    return HostPath(path, missing);
  };
  session.toLocalPath = [](const std::filesystem::path& path) { return win::ToWindowsPath(path); };
  return session;
}

TSession::TSession(std::unique_ptr<sourcesafe::TDatabase> database)
    : database_(std::move(database)) {}

std::unique_ptr<TSession> TSession::Login(const TOptions& options) {
  std::string user = Environment("SSUSER");
  std::string password = Environment("SSPWD");
  if (auto y = options.Value("Y")) {
    const std::size_t comma = y->find(',');
    user = y->substr(0, comma);
    password = comma == std::string::npos ? std::string() : y->substr(comma + 1);
  }
  if (user.empty()) user = win::GetUserName();

  try {
    return std::unique_ptr<TSession>(new TSession(sourcesafe::TDatabase::Open(
        HostPath(DatabaseFolder(options)), user, password, EngineOptions())));
  } catch (const sourcesafe::ESourceSafeError& e) {
    if (e.Code() == sourcesafe::kLoginFailed) throw ELoginFailed(e.Message());
    throw;
  }
}

std::filesystem::path TSession::UserIniFile() {
  return database_->Folder() / "users" / UserFolderName(database_->UserName()) / "ss.ini";
}

std::string TSession::CurrentProject() {
  std::ifstream in(UserIniFile(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<std::string> projects = ProjectsInUserIni(text.str());
  if (projects.empty()) return database_->Root().spec;
  // The last one written counts. A project that has gone since is an error, never another
  // project: Add would put files there.
  const std::string& spec = projects.back();
  auto project = database_->Find(spec);
  if (!project || project->type != TItemType::Project)
    throw ECommandError("The current project \"" + spec +
                        "\" no longer exists; choose another with SS CP");
  return project->spec;
}

void TSession::SetCurrentProject(const std::string& spec) {
  const std::filesystem::path file = UserIniFile();
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path temporary = file.string() + ".new";
  {
    // For the owner and the group that shares the database, whatever the umask.
    std::ofstream out(temporary, std::ios::trunc);
    out << UserIniText(spec);
    if (!out.flush()) throw ECommandError("Cannot write " + file.string());
    std::filesystem::permissions(temporary, kUserIniPermissions, error);
    if (error) throw ECommandError("Cannot write " + file.string() + ": " + error.message());
  }
  std::filesystem::rename(temporary, file, error);
  if (error) throw ECommandError("Cannot write " + file.string() + ": " + error.message());
}

std::string TSession::FullSpec(const std::string& name) {
  if (!name.empty() && name[0] == '$') return name == "$" ? "$/" : name;
  const std::string current = CurrentProject();
  return current.back() == '/' ? current + name : current + "/" + name;
}

TItemInfo TSession::Lookup(const std::string& name, bool deleted) {
  return database_->Lookup(FullSpec(name), deleted);
}

TItemInfo TSession::LookupFile(const std::string& name) {
  TItemInfo item = Lookup(name);
  if (item.type != TItemType::File) throw ECommandError(item.spec + " is not a file");
  return item;
}

TItemInfo TSession::LookupProject(const std::string& name) {
  TItemInfo item = Lookup(name);
  if (item.type != TItemType::Project) throw ECommandError(item.spec + " is not a project");
  return item;
}

TItemInfo TSession::LookupLocalFile(const std::string& localPath) {
  const std::string full = FullWindowsPath(localPath);
  // The deepest working folder that holds the path.
  std::optional<std::pair<sourcesafe::TItemId, std::string>> best;
  for (auto [project, folder] : database_->WorkingFolders()) {
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    const bool holds = full.size() > folder.size() &&
                       rtl::SameText(std::string_view(full).substr(0, folder.size()), folder) &&
                       (folder.back() == '\\' || full[folder.size()] == '\\');
    if (holds && (!best || folder.size() > best->second.size())) best.emplace(project, folder);
  }
  if (!best)
    throw ECommandError(full +
                        " is not in the working folder of any project, so it has no "
                        "SourceSafe version to compare with; name the item ($/...) instead");
  std::string relative = full.substr(best->second.size());
  if (!relative.empty() && relative[0] == '\\') relative.erase(0, 1);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const TItemInfo project = database_->Item(best->first);
  const std::string spec = (project.spec == "$/" ? "$/" : project.spec + "/") + relative;
  auto item = database_->Find(spec);
  if (!item || item->type != TItemType::File)
    throw ECommandError(full + " is in the working folder of " + project.spec + ", but " + spec +
                        " is not a SourceSafe file");
  return *item;
}

std::string TSession::LocalFolder(const TItemInfo& project, const std::optional<std::string>& given,
                                  const std::string& fallback) {
  if (given) return FullWindowsPath(*given);
  std::string folder = database_->LocalSpec(project.id);
  if (!folder.empty()) return folder;
  return fallback.empty() ? win::GetCurrentDir() : fallback;
}

std::string TSession::LocalPath(const TItemInfo& file, const std::optional<std::string>& folder) {
  return JoinWindowsPath(LocalFolder(database_->Item(file.parent), folder), file.name);
}

}  // namespace ssexe
