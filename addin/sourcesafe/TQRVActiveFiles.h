#pragma once
// The tracker of the file in the IDE's editor: a file list that gains an entry for every file that
// becomes current (replacing an entry with the same SourceSafe path) and knows which entry is the
// current one. It lives as long as the VCS client; the client empties it when no project is open.

#include <memory>

#include "addin/sourcesafe/TQRVItems.h"
#include "ota/ToolIntf.h"

namespace qrv {

class TQRVActiveProjects;

class TQRVActiveFiles : public TQRVItems {
  RTL_DECLARE_CLASS(TQRVActiveFiles)
 public:
  // Neither is owned; the tool services may be nullptr (then no file is ever current).
  TQRVActiveFiles(ota::TIToolServices* toolServices, TQRVActiveProjects* activeProjects);

  // An entry that goes is forgotten as the current item too.
  int Add(std::unique_ptr<TQRVItem> item) override;
  void Delete(int index) override;
  // Also forgets the current item.
  void Clear() override;
  // The item of the IDE's current file, made (under the current project) when the editor shows
  // another file than last time, and marked stale so that its SourceSafe state is read afresh;
  // nullptr when no file is current.
  virtual TQRVItem* GetCurrentItem();

 private:
  ota::TIToolServices* toolServices_;
  TQRVActiveProjects* activeProjects_;
  TQRVItem* current_ = nullptr;
};

}  // namespace qrv
