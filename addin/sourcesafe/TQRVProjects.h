#pragma once
// A list of project associations that does not own them.

#include <vector>

#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVProject;

class TQRVProjects : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVProjects)
 public:
  TQRVProjects() = default;
  ~TQRVProjects() override = default;
  TQRVProjects(const TQRVProjects&) = delete;
  TQRVProjects& operator=(const TQRVProjects&) = delete;

  virtual TQRVProject* GetProject(int index) const;
  virtual int Count() const;
  // Appends the project; its index, or -1 for an absent project.
  virtual int Add(TQRVProject* project);

 protected:
  std::vector<TQRVProject*> projects_;
};

}  // namespace qrv
