/*
 * Sends each file to an add or a check-in part, which find it by the same index because SetItems
 * hands both the list this operation holds.
 */
#include "addin/operations/TQRVExecuteSyncClose.h"

#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteSyncClose, TQRVExecute)

TQRVExecuteSyncClose::TQRVExecuteSyncClose()
    : add_(QRVExecuteFactory()->CreateAddFile()), checkIn_(QRVExecuteFactory()->CreateCheckIn()) {}

TQRVExecuteSyncClose::~TQRVExecuteSyncClose() = default;

void TQRVExecuteSyncClose::SetItems(TQRVItems* items) {
  TQRVExecute::SetItems(items);
  add_->SetItems(items);
  checkIn_->SetItems(items);
}

bool TQRVExecuteSyncClose::CanExecute(TQRVItem& item) {
  return add_->CanExecute(item) || checkIn_->CanExecute(item);
}

void TQRVExecuteSyncClose::ExecuteItem(int index, const std::string& comment, TFlags& flags) {
  // The parts' CanExecute is not asked again here, so the file must have passed the test above
  // before it was listed.
  if (GetItems()->GetItem(index)->IsInSourceControl())
    checkIn_->ExecuteItem(index, comment, flags);
  else
    add_->ExecuteItem(index, comment, flags);
}

}  // namespace qrv
