#pragma once
// An operation that changes files on disk: each file it changed goes into a reload list (keyed by
// SourceSafe path, so a file is reloaded once however often it was touched), and when the
// operation goes the IDE takes those files up again, last to first.

#include <memory>

#include "addin/operations/TQRVExecute.h"

namespace qrv {

class TQRVExecuteAndReload : public TQRVExecute {
  RTL_DECLARE_CLASS(TQRVExecuteAndReload)
 public:
  // Reloads each listed file (with force, see ReloadForced) and takes it off the list; a failure
  // is shown in an error box, stays on the list and the next file follows.
  virtual void ReloadFiles();
  TQRVItems* GetReloadList() const { return reload_.get(); }

 protected:
  TQRVExecuteAndReload();
  ~TQRVExecuteAndReload() override;
  // Adds a copy of entry index of the file list to the reload list (a step that changed it).
  void AddToReload(int index);
  // Whether ReloadFiles forces the reload; check-out reloads without force.
  virtual bool ReloadForced() const { return true; }
  void BeforeDestruction() override;

 private:
  std::unique_ptr<TQRVItems> reload_;
};

}  // namespace qrv
