#pragma once
// Check in: saves each file in the IDE, checks it in with the dialog's comment and, when
// SourceSafe's check-in merged the file with a newer version and left conflicts behind (the item's
// version moved although the file was not taken in, and the conflict file with the "MergeExt"
// extension lies beside it), tells the user and asks whether to check the file in now. Files whose
// name matches a "DontCheckIn" mask are never offered.
//
// The merge window that will resolve the conflicts before the question is not part of the add-in
// yet; until it is, the question follows the information box directly.

#include <memory>
#include <string>

#include "addin/operations/TQRVExecuteAndReload.h"

namespace qrv {

class TQRVDontCheckIn;

class TQRVExecuteCheckIn : public TQRVExecuteAndReload {
  RTL_DECLARE_CLASS(TQRVExecuteCheckIn)
 public:
  TQRVExecuteCheckIn();
  ~TQRVExecuteCheckIn() override;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  // In SourceSafe, checked out to the current user, and its SourceSafe name passes the masks.
  bool CanExecute(TQRVItem& item) override;

  const std::string& ConflictExtension() const { return mergeExt_; }

 private:
  std::unique_ptr<TQRVDontCheckIn> dontCheckIn_;
  std::string mergeExt_;
};

// The version the user's check-out started from: that of the first check-out whose user name
// equals the database's (letter case included), else the item's own version.
int BaseVersion(ssapi::IVSSItem& item, const std::string& userName);

}  // namespace qrv
