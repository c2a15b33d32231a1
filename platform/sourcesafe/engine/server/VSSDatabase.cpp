// The database object: login, the current project and item look-up.
#include "ComObject.h"
#include "Guard.h"
#include "Session.h"
#include "win/Drives.h"
#include "win/System.h"

namespace ssserver {

using namespace ssapi;

namespace {

// The session is held through a shared pointer that the items made here copy. A second Open or a
// Close therefore changes only what this object refers to; items handed out earlier go on with the
// session they were made from.
class TVSSDatabase final : public IVSSDatabase2, private TRefCounted {
 public:
  SSSERVER_REFCOUNT

  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    return Answer(this, iid, object, IUnknown::IID, IVSSDatabase::IID, IVSSDatabase2::IID);
  }

  void Open(const std::string& srcSafeIni, const std::string& username,
            const std::string& password) override {
    // The new session is built in a local variable and moved into session_ as the last step, so an
    // Open that fails leaves the previous session in place.
    Guard([&] {
      std::string ini = FullLocalPath(srcSafeIni);
      std::filesystem::path host = win::ToHostPath(ini);
      std::error_code error;
      // The client may name the folder or the ini file itself. With the error_code overload a path
      // that cannot be examined counts as no folder instead of throwing, and TDatabase::Open then
      // reports it.
      if (std::filesystem::is_directory(host, error)) {
        // The Windows path and the host path are extended together, as one is for messages and the
        // other for opening. "C:\vss" gets a backslash before the file name, "C:\" does not.
        ini += ini.empty() || ini.back() == '\\' ? "" : "\\";
        ini += sourcesafe::kIniFileName;
        host /= sourcesafe::kIniFileName;
      }
      sourcesafe::TSessionOptions options;
      options.machine = win::GetComputerName();
      options.toHostPath = [](const std::string& local, bool* missing) {
        return win::HostPathOf(local, missing);
      };
      options.toLocalPath = [](const std::filesystem::path& file) {
        return win::ToWindowsPath(file);
      };
      auto session = std::make_shared<TSession>();
      try {
        session->database = sourcesafe::TDatabase::Open(host, username, password, options);
      } catch (const sourcesafe::ESourceSafeError& e) {
        // Only this code gets a new message, with the Windows path the client knows; other errors
        // go on to Guard unchanged.
        if (e.Code() != sourcesafe::kDatabaseNotFound) throw;
        RaiseOle(e.Code(), "The SourceSafe database " + ini + " does not exist");
      }
      session->srcSafeIni = ini;
      session_ = std::move(session);
    });
  }

  std::string SrcSafeIni() override {
    // Without an open session this gives "" instead of raising, as UserName does; CurrentProject
    // raises.
    return Guard([&] { return session_ ? session_->srcSafeIni : std::string(); });
  }

  std::string UserName() override {
    return Guard([&] { return session_ ? session_->database->UserName() : std::string(); });
  }

  std::string CurrentProject() override {
    return Guard([&] { return Session().currentProject; });
  }

  void SetCurrentProject(const std::string& project) override {
    Guard([&] {
      TSession& session = Session();
      sourcesafe::TItemInfo item = session.database->Lookup(Absolute(project), false);
      if (item.type != sourcesafe::TItemType::Project)
        RaiseOle(sourcesafe::kNotAProject, item.spec + " is not a project");
      // Keeps the spec the engine returned, not the caller's text, which may be relative to the
      // project being replaced. A failed look-up or a file raises earlier, so the old project
      // stays.
      session.currentProject = item.spec;
    });
  }

  ComPtr<IVSSItem> VSSItem(const std::string& spec, bool deleted) override {
    return Guard([&] {
      // Raises when nothing is open, so the session_ passed to MakeItem below is not null.
      TSession& session = Session();
      sourcesafe::TItemInfo item = session.database->Lookup(Absolute(spec), deleted);
      return MakeItem(session_, item.id, 0);
    });
  }

  void Close() override {
    Guard([&] { session_.reset(); });
  }

  void AddUser(const std::string& name, const std::string& password) override {
    Guard([&] { Session().database->AddUser(name, password); });
  }

 private:
  TSession& Session() {
    if (!session_) RaiseOle(sourcesafe::kUnexpected, "The SourceSafe database is not open");
    return *session_;
  }

  // A path without "$/" or "/" is relative to the current project.
  std::string Absolute(const std::string& spec) {
    if (spec.rfind("$/", 0) == 0 || spec.rfind("/", 0) == 0 || spec == "$") return spec;
    std::string base = Session().currentProject;
    // The root already ends in a slash, other projects may not: "src" becomes "$/src" under "$/"
    // and "$/app/src" under "$/app".
    if (base.back() != '/') base += '/';
    return base + spec;
  }

  TSessionPtr session_;
};

}  // namespace

void RaiseOle(sourcesafe::TErrorCode code, const std::string& message) {
  throw EOleException(message, code, kErrorSource, "", sourcesafe::HelpContextOf(code));
}

std::string FullLocalPath(const std::string& local) {
  return local.empty() ? local : win::ExpandWindowsPath(local);
}

ComPtr<IVSSDatabase> MakeDatabase() { return ComPtr<IVSSDatabase>(new TVSSDatabase()); }

}  // namespace ssserver
