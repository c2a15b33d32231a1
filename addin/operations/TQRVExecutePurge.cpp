/*
 * Destroys SourceSafe items one file at a time without a question of its own, so any confirmation
 * must come before ExecuteItem.
 */
#include "addin/operations/TQRVExecutePurge.h"

#include "addin/operations/ExecuteSupport.h"
#include "addin/sourcesafe/TQRVItem.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecutePurge, TQRVExecute)

void TQRVExecutePurge::ExecuteItem(int index, const std::string&, TFlags&) {
  RequireVSSItem(*this, index)->Destroy();
}

bool TQRVExecutePurge::CanExecute(TQRVItem& item) { return item.IsInSourceControl(); }

}  // namespace qrv
