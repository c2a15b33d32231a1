/*
 * Brings files and SourceSafe into line by handing each one to a get, add or check-in part under
 * its index in the shared list. CanExecute decides whether a file needs work, and SyncActionOf
 * decides which part does it. SetItems has to come before ExecuteItem, since the parts look the
 * index up in the list it gives them.
 */
#include "addin/operations/TQRVExecuteSynchronize.h"

#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteSynchronize, TQRVExecute)

TSyncAction SyncActionOf(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) return TSyncAction::Add;
  // A file checked out to the user but gone from disk has nothing to check in, so it falls through
  // to Get.
  if (win::FileExists(item.GetLocalSpec()) &&
      vssItem->IsCheckedOut() == ssapi::VSSFILE_CHECKEDOUT_ME)
    return TSyncAction::CheckIn;
  return TSyncAction::Get;
}

TQRVExecuteSynchronize::TQRVExecuteSynchronize()
    : get_(QRVExecuteFactory()->CreateGet()),
      add_(QRVExecuteFactory()->CreateAddFile()),
      checkIn_(QRVExecuteFactory()->CreateCheckIn()) {}

TQRVExecuteSynchronize::~TQRVExecuteSynchronize() = default;

void TQRVExecuteSynchronize::SetItems(TQRVItems* items) {
  TQRVExecute::SetItems(items);
  for (TQRVExecute* part : {get_.get(), add_.get(), checkIn_.get()}) part->SetItems(items);
}

bool TQRVExecuteSynchronize::CanExecute(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) return add_->CanExecute(item);
  const std::string local = item.GetLocalSpec();
  // The order matters: IsDifferent is asked only about a local file that exists.
  return !win::FileExists(local) || vssItem->IsDifferent(local);
}

void TQRVExecuteSynchronize::ExecuteItem(int index, const std::string& comment, TFlags& flags) {
  switch (SyncActionOf(*GetItems()->GetItem(index))) {
    case TSyncAction::Add:
      add_->ExecuteItem(index, comment, flags);
      break;
    case TSyncAction::CheckIn:
      checkIn_->ExecuteItem(index, comment, flags);
      break;
    case TSyncAction::Get:
      get_->ExecuteItem(index, comment, flags);
      break;
  }
}

}  // namespace qrv
