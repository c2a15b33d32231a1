/*
 * Sets the deleted mark on SourceSafe items, the state TQRVExecuteRecover looks for and clears,
 * and accepts only files under source control.
 */
#include "addin/operations/TQRVExecuteRemoveFile.h"

#include "addin/operations/ExecuteSupport.h"
#include "addin/sourcesafe/TQRVItem.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteRemoveFile, TQRVExecute)

void TQRVExecuteRemoveFile::ExecuteItem(int index, const std::string&, TFlags&) {
  RequireVSSItem(*this, index)->SetDeleted(true);
}

bool TQRVExecuteRemoveFile::CanExecute(TQRVItem& item) { return item.IsInSourceControl(); }

}  // namespace qrv
