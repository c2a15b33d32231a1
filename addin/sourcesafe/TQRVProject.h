#pragma once
// A project association: an IDE project (or a folder) tied to one SourceSafe project in one
// database. The tie is read from the project's settings file ("vss.qrv", TRegProject) and the
// database opened through the login; a project opened from SourceSafe holds its item instead.
// Projects are made through the main factory (CreateProject, CreateProjectFromVCS) and belong to
// whoever asked for them.

#include <memory>
#include <string>

#include "addin/sourcesafe/QRVProjectPaths.h"
#include "rtl/ClassInfo.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TRegProject;

class TQRVProject : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVProject)
 public:
  // CreateProject: the project file, or a folder with a trailing backslash. The path must come
  // without leading or trailing blanks (EAssertionFailed "Assertion failure" otherwise). An empty
  // path gives a project without settings and without SourceSafe project. Otherwise reads the
  // settings (converting an old per-project file), logs in to the project's database (SourceSafe's
  // current one when the section names none) and looks the SourceSafe project up; when it is
  // found, the tie is written into the project's own section. A path SourceSafe does not hold, a
  // cancelled login or any automation error leaves the project without SourceSafe project.
  explicit TQRVProject(const std::string& projectPath);
  // CreateProjectFromVCS: the SourceSafe project's working folder followed by "\Default"; no
  // settings object.
  TQRVProject(ssapi::ComPtr<ssapi::IVSSItem> vssProject,
              ssapi::ComPtr<ssapi::IVSSDatabase> database);
  ~TQRVProject() override;
  TQRVProject(const TQRVProject&) = delete;
  TQRVProject& operator=(const TQRVProject&) = delete;

  virtual ssapi::ComPtr<ssapi::IVSSDatabase> GetDatabase() const;
  virtual ssapi::ComPtr<ssapi::IVSSItem> GetVSSProject() const;
  virtual bool HasVSSProject() const;

  // The settings, or nullptr for a project made from SourceSafe.
  TRegProject* GetSettings() const { return settings_.get(); }
  const std::string& GetProjectPath() const { return projectPath_; }
  // What the path mapping needs of the association.
  TVSSProjectTie GetTie() const { return {projectPath_, vssProject_, database_}; }

 private:
  friend void AssociateProject(TQRVProject& project, ssapi::ComPtr<ssapi::IVSSItem> item,
                               ssapi::ComPtr<ssapi::IVSSDatabase> database);
  void FindVSSProject();

  std::string projectPath_;
  ssapi::ComPtr<ssapi::IVSSDatabase> database_;
  ssapi::ComPtr<ssapi::IVSSItem> vssProject_;
  std::unique_ptr<TRegProject> settings_;
};

// Ties the project to the SourceSafe project and writes the tie into its settings file (the item's
// Spec and the database's srcsafe.ini). An absent item raises EAssertionFailed "Assertion failure".
void AssociateProject(TQRVProject& project, ssapi::ComPtr<ssapi::IVSSItem> item,
                      ssapi::ComPtr<ssapi::IVSSDatabase> database);

// Projects alive in this process. At unload the count must be 0: AssertNoLiveProjects raises
// EAssertionFailed "PCount is <count>" otherwise.
int LiveProjectCount();
void AssertNoLiveProjects();

}  // namespace qrv
