/*
 * Ties a project path to a SourceSafe item and its database, and counts the live objects. Made
 * from a path, a project reads its settings, logs in and looks the item up; made from an item, it
 * derives the path from the item's working folder. The path lookup sets database and item together
 * or not at all, and AssociateProject replaces both later and stores the new tie.
 */
#include "addin/sourcesafe/TQRVProject.h"

#include <atomic>

#include "addin/core/EAssertionFailed.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegProject.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "rtl/Strings.h"
#include "ssapi/OleErrors.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVProject, rtl::TObject)

namespace {
std::atomic<int> liveProjects{0};
}  // namespace

int LiveProjectCount() { return liveProjects; }

void AssertNoLiveProjects() {
  const int count = liveProjects;
  QRVAssert(count == 0, "PCount is " + rtl::IntToStr(count));
}

TQRVProject::TQRVProject(const std::string& projectPath) : projectPath_(projectPath) {
  ++liveProjects;
  // The destructor does not run for a constructor that throws, so the count is taken back here
  // before the exception goes on.
  try {
    QRVAssert(rtl::Trim(projectPath) == projectPath);
    if (projectPath.empty()) return;
    settings_ = QRVRegFactory()->CreateRegProject(projectPath);
    FindVSSProject();
  } catch (...) {
    --liveProjects;
    throw;
  }
}

TQRVProject::TQRVProject(ssapi::ComPtr<ssapi::IVSSItem> vssProject,
                         ssapi::ComPtr<ssapi::IVSSDatabase> database)
    : database_(std::move(database)), vssProject_(std::move(vssProject)) {
  ++liveProjects;
  try {
    projectPath_ = vssProject_ ? vssProject_->LocalSpec() : std::string();
    // A working folder C:\Work\App gives C:\Work\App\Default; without an item the path is just
    // \Default.
    projectPath_ += "\\Default";
  } catch (...) {
    --liveProjects;
    throw;
  }
}

TQRVProject::~TQRVProject() { --liveProjects; }

void TQRVProject::FindVSSProject() {
  const std::string path = settings_->GetVSSPath();
  if (path.empty()) return;
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  {
    std::unique_ptr<TQRVLogin> login = QRVFactory()->CreateLogin();
    if (!login->Login(settings_->GetDatabaseIni(), database) || !database) return;
  }
  try {
    ssapi::ComPtr<ssapi::IVSSItem> item = database->VSSItem(path, false);
    if (!item) return;
    // Both members are set only once the item is found, so a failed lookup leaves them empty.
    database_ = std::move(database);
    vssProject_ = std::move(item);
  } catch (const ssapi::EOleError&) {
    return;  // SourceSafe does not hold the path: no SourceSafe project, the file stays as it is
  }
  // A tie found in "Default" or in the first section becomes the project's own.
  settings_->SetVSSPath(path);
  settings_->SetDatabaseIni(database_->SrcSafeIni());
}

ssapi::ComPtr<ssapi::IVSSDatabase> TQRVProject::GetDatabase() const { return database_; }

ssapi::ComPtr<ssapi::IVSSItem> TQRVProject::GetVSSProject() const { return vssProject_; }

bool TQRVProject::HasVSSProject() const { return static_cast<bool>(vssProject_); }

void AssociateProject(TQRVProject& project, ssapi::ComPtr<ssapi::IVSSItem> item,
                      ssapi::ComPtr<ssapi::IVSSDatabase> database) {
  QRVAssert(static_cast<bool>(item));
  project.vssProject_ = std::move(item);
  project.database_ = std::move(database);
  // The settings are opened afresh from the path, since a project made from SourceSafe has no
  // settings object of its own.
  std::unique_ptr<TRegProject> settings = QRVRegFactory()->CreateRegProject(project.projectPath_);
  settings->SetVSSPath(project.vssProject_->Spec());
  // Without a database, the stored srcsafe.ini path is not rewritten.
  if (project.database_) settings->SetDatabaseIni(project.database_->SrcSafeIni());
}

}  // namespace qrv
