#pragma once
// Add: puts each local file into SourceSafe under the project its SourceSafe path names, making
// that project and every missing one above it on the way. A file with no SourceSafe path, or one
// that climbs out of the project with "..", goes where the user picks in the "Select project"
// dialog. Files matching a "DontCheckIn" mask by their full path, and files not on disk, are never
// offered.

#include <memory>
#include <string>

#include "addin/operations/TQRVExecute.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TQRVDontCheckIn;

class TQRVExecuteAddFile : public TQRVExecute {
  RTL_DECLARE_CLASS(TQRVExecuteAddFile)
 public:
  TQRVExecuteAddFile();
  ~TQRVExecuteAddFile() override;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  // Not in SourceSafe, its full local path passes the masks, and the file exists.
  bool CanExecute(TQRVItem& item) override;

 protected:
  // Asks the user for the parent project of a file that has no place of its own; nothing when
  // the user declines or cancels.
  virtual ssapi::ComPtr<ssapi::IVSSItem> SelectParent(TQRVItem& item);

 private:
  std::unique_ptr<TQRVDontCheckIn> dontCheckIn_;
};

}  // namespace qrv
