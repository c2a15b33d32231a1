#pragma once
// Synchronize: each entry is routed to the part that brings it into line with SourceSafe. A file
// SourceSafe does not know is added; one the user has checked out (and changed) is checked in with
// the flags given (the synchronize dialog keeps it checked out); any other SourceSafe file missing
// on disk or different is fetched. The parts share the file list; the get and the check-in reload
// their files in the IDE when the synchronize goes.
//
// The check-in's own test (and with it the "DontCheckIn" masks) is not asked: a file the user has
// checked out and changed is checked in whatever its name.

#include <string>

#include "addin/operations/TQRVExecute.h"

namespace qrv {

class TQRVExecuteSynchronize : public TQRVExecute {
  RTL_DECLARE_CLASS(TQRVExecuteSynchronize)
 public:
  TQRVExecuteSynchronize();
  ~TQRVExecuteSynchronize() override;
  void SetItems(TQRVItems* items) override;
  // In SourceSafe: missing on disk or different; otherwise whether it can be added.
  bool CanExecute(TQRVItem& item) override;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;

  TQRVExecute* GetPart() const { return get_.get(); }
  TQRVExecute* AddPart() const { return add_.get(); }
  TQRVExecute* CheckInPart() const { return checkIn_.get(); }

 private:
  TExecutePtr<TQRVExecute> get_;
  TExecutePtr<TQRVExecute> add_;
  TExecutePtr<TQRVExecute> checkIn_;
};

// What a synchronize does with an item.
enum class TSyncAction { Add, CheckIn, Get };
TSyncAction SyncActionOf(TQRVItem& item);

}  // namespace qrv
