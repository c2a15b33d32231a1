#include "Session.h"

#include <fstream>
#include <sstream>

#include "UserIni.h"
#include "win/Drives.h"
#include "win/EnvironmentVariables.h"
#include "win/Errors.h"
#include "win/Files.h"
#include "win/System.h"

namespace ssexe {

constexpr int kBusyTimeoutMs = 4000;

RTL_DEFINE_ABSTRACT_CLASS(ELoginFailed, rtl::Exception)

namespace {

using sourcesafe::TItemInfo;
using sourcesafe::TItemType;

std::string Environment(const char* name) {
  return win::GetEnvironmentVariable(name).value_or(std::string());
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

std::filesystem::path HostPath(const std::string& windowsPath) {
  try {
    return win::HostPathOf(windowsPath);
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

  std::string folder = options.Value("SSDIR=").value_or(Environment("SSDIR"));
  if (folder.empty()) {
    throw ECommandError("No SourceSafe database: set SSDIR to the folder of srcsafe.ini");
  }
  sourcesafe::TSessionOptions session;
  session.machine = win::GetComputerName();
  // The add-in ends an SS.EXE run after a few seconds and reads that as a failed login, so a
  // locked database must fail with its own message well before then.
  session.busyTimeoutMs = kBusyTimeoutMs;
  session.toHostPath = [](const std::string& path) { return HostPath(path); };
  try {
    return std::unique_ptr<TSession>(new TSession(
        sourcesafe::TDatabase::Open(HostPath(folder), user, password, std::move(session))));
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
  for (const std::string& value : ProjectsInUserIni(text.str())) {
    // A project that has gone since falls back to the root.
    auto project = database_->Find(value);
    if (project && project->type == TItemType::Project) return project->spec;
  }
  return database_->Root().spec;
}

void TSession::SetCurrentProject(const std::string& spec) {
  const std::filesystem::path file = UserIniFile();
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << UserIniText(spec);
    if (!out.flush()) throw ECommandError("Cannot write " + file.string());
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

std::string TSession::LocalFolder(const TItemInfo& project, const std::optional<std::string>& given,
                                  const std::string& fallback) {
  if (given) return FullWindowsPath(*given);
  std::string folder = database_->WorkingFolder(project.id);
  if (!folder.empty()) return folder;
  return fallback.empty() ? win::GetCurrentDir() : fallback;
}

std::string TSession::LocalPath(const TItemInfo& file, const std::optional<std::string>& folder) {
  return JoinWindowsPath(LocalFolder(database_->Item(file.parent), folder), file.name);
}

}  // namespace ssexe
