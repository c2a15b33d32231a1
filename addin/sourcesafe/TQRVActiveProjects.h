#pragma once
// The tracker of the IDE's current project: it owns the associations of the projects the IDE has
// opened in this run, at most one per project path (compared without regard to case), and knows
// which one is current. Add, GetCurrentProject and Clear hold the tracker's lock, which the thread
// holding it may take again (GetCurrentProject adds while it holds it).

#include <memory>
#include <mutex>
#include <string>

#include "addin/sourcesafe/TQRVProjects.h"
#include "ota/ToolIntf.h"

namespace qrv {

class TQRVActiveProjects : public TQRVProjects {
  RTL_DECLARE_CLASS(TQRVActiveProjects)
 public:
  // The IDE's tool services are asked for the current project name; not owned, may be nullptr
  // (then no project is ever current).
  explicit TQRVActiveProjects(ota::TIToolServices* toolServices);
  ~TQRVActiveProjects() override;

  // Takes the project over. A project with the same path is freed and removed first; when it was
  // the current one, the new project becomes current. The new project's index, or -1 for an
  // absent project.
  int Add(TQRVProject* project) override;
  int Add(std::unique_ptr<TQRVProject> project) { return Add(project.release()); }
  // True when the path is empty or differs from the IDE's current project name (compared exactly).
  virtual bool IsProjectChanged(const std::string& path);
  // The association of the IDE's current project, found among the entries or made and added when
  // the IDE's project changed; nullptr when the IDE has no project open. Selecting a project with
  // a SourceSafe project makes that project its database's current project.
  virtual TQRVProject* GetCurrentProject();
  // Frees every project, the last first, and forgets the current one.
  virtual void Clear();

 private:
  ota::TIToolServices* toolServices_;
  TQRVProject* current_ = nullptr;
  std::recursive_mutex lock_;
};

}  // namespace qrv
