/*
 * Keeps plain project pointers in the order they were added; a project must outlive its use
 * through the list.
 */
#include "addin/sourcesafe/TQRVProjects.h"

#include <string>

#include "addin/core/EAssertionFailed.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVProjects, rtl::TObject)

TQRVProject* TQRVProjects::GetProject(int index) const {
  // With two projects, index 2 raises instead of reading past the vector.
  QRVAssert(index >= 0 && index < Count(),
            "List index out of bounds (" + std::to_string(index) + ")");
  return projects_[static_cast<std::size_t>(index)];
}

int TQRVProjects::Count() const { return static_cast<int>(projects_.size()); }

int TQRVProjects::Add(TQRVProject* project) {
  if (!project) return -1;
  projects_.push_back(project);
  return Count() - 1;
}

}  // namespace qrv
