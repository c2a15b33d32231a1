#pragma once
// The synchronize offered when a project closes: what the user did goes to SourceSafe. A file in
// SourceSafe is checked in, any other added; only files the add or the check-in accepts are
// listed, so the "DontCheckIn" masks keep files out of both.

#include <string>

#include "addin/operations/TQRVExecute.h"

namespace qrv {

class TQRVExecuteSyncClose : public TQRVExecute {
  RTL_DECLARE_CLASS(TQRVExecuteSyncClose)
 public:
  TQRVExecuteSyncClose();
  ~TQRVExecuteSyncClose() override;
  void SetItems(TQRVItems* items) override;
  // The file can be added, or it is checked out to the user and not excluded.
  bool CanExecute(TQRVItem& item) override;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;

 private:
  TExecutePtr<TQRVExecute> add_;
  TExecutePtr<TQRVExecute> checkIn_;
};

}  // namespace qrv
