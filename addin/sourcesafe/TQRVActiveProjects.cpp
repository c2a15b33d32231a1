/*
 * Caches one association per project the IDE has opened and hands out the one for the project open
 * now. GetCurrentProject returns the cached pointer while the name matches; otherwise it searches
 * the list, makes an entry if none is found, and points the database at the new selection. The
 * list holds raw pointers that this class frees, so removal and release go together under the
 * lock.
 */
#include "addin/sourcesafe/TQRVActiveProjects.h"

#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Paths.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVActiveProjects, TQRVProjects)

TQRVActiveProjects::TQRVActiveProjects(ota::TIToolServices* toolServices)
    : toolServices_(toolServices) {}

TQRVActiveProjects::~TQRVActiveProjects() { Clear(); }

int TQRVActiveProjects::Add(TQRVProject* project) {
  std::lock_guard guard(lock_);
  if (!project) return -1;
  std::unique_ptr<TQRVProject> added(project);
  for (auto it = projects_.begin(); it != projects_.end(); ++it) {
    if (!rtl::SameFileName((*it)->GetProjectPath(), project->GetProjectPath())) continue;
    // Holds the old project until the end of this pass, so that it can still be compared with
    // current_ after leaving the list.
    std::unique_ptr<TQRVProject> old(*it);
    projects_.erase(it);
    if (current_ == old.get()) current_ = project;
    break;
  }
  projects_.push_back(added.release());
  return Count() - 1;
}

bool TQRVActiveProjects::IsProjectChanged(const std::string& path) {
  if (path.empty()) return true;
  return !toolServices_ || path != toolServices_->GetProjectName();
}

TQRVProject* TQRVActiveProjects::GetCurrentProject() {
  std::lock_guard guard(lock_);
  // This comparison is exact while the search below ignores case: a name that changed from
  // "Main.dpr" to "main.dpr" fails here but finds the same entry again.
  if (current_ && !IsProjectChanged(current_->GetProjectPath())) return current_;
  const std::string name = toolServices_ ? toolServices_->GetProjectName() : std::string();
  current_ = nullptr;
  if (name.empty()) return nullptr;
  TQRVProject* found = nullptr;
  for (TQRVProject* project : projects_)
    if (rtl::SameFileName(project->GetProjectPath(), name)) {
      found = project;
      break;
    }
  if (!found) {
    // Add takes the lock again on this thread, which is why the mutex is recursive. The pointer is
    // kept before ownership moves into the list.
    std::unique_ptr<TQRVProject> made = QRVFactory()->CreateProject(name);
    found = made.get();
    Add(std::move(made));
  }
  current_ = found;
  if (found->HasVSSProject())
    found->GetDatabase()->SetCurrentProject(found->GetVSSProject()->Spec());
  return current_;
}

void TQRVActiveProjects::Clear() {
  std::lock_guard guard(lock_);
  current_ = nullptr;
  while (!projects_.empty()) {
    // The pointer leaves the list before the project is freed at the end of the pass, so the list
    // does not hold a freed project.
    std::unique_ptr<TQRVProject> last(projects_.back());
    projects_.pop_back();
  }
}

}  // namespace qrv
