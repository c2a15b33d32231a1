/*
 * Clears the deleted mark on SourceSafe items.
 */
#include "addin/operations/TQRVExecuteRecover.h"

#include "addin/operations/ExecuteSupport.h"
#include "addin/sourcesafe/TQRVItem.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteRecover, TQRVExecute)

void TQRVExecuteRecover::ExecuteItem(int index, const std::string&, TFlags&) {
  RequireVSSItem(*this, index)->SetDeleted(false);
}

// Asks the SourceSafe item itself for its deleted mark; a file without such an item is not
// offered.
bool TQRVExecuteRecover::CanExecute(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  return vssItem && vssItem->Deleted();
}

}  // namespace qrv
