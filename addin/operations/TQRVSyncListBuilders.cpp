/*
 * Collects the files that need work when projects are synchronized or opened. The synchronize
 * builder passes its context and filter to two inner builders that fill one list, and the open
 * builder counts what it accepts.
 */
#include "addin/operations/TQRVSyncListBuilders.h"

#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVSynchronizeListBuilder, TQRVFileListBuilder)
RTL_DEFINE_CLASS(TQRVSyncOpenListBuilder, TQRVAllVCSFilesListBuilder)
RTL_DEFINE_CLASS(TQRVSyncCloseListBuilder, TQRVAllFilesListBuilder)

TQRVSynchronizeListBuilder::TQRVSynchronizeListBuilder()
    : vcsFiles_(QRVFileListBuilderFactory()->CreateAllVCSFilesBuilder()),
      localFiles_(QRVFileListBuilderFactory()->CreateAllLocalFilesBuilder()) {}

TQRVSynchronizeListBuilder::~TQRVSynchronizeListBuilder() = default;

void TQRVSynchronizeListBuilder::Build(TQRVItems& list) {
  for (TQRVFileListBuilder* inner : {vcsFiles_.get(), localFiles_.get()}) {
    inner->SetContext(project_, currentItem_);
    inner->SetFilter(filter_);
    inner->Build(list);
  }
}

bool TQRVSyncOpenListBuilder::Accept(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) return false;
  const std::string local = item.GetLocalSpec();
  // Tested before IsDifferent, which needs a local file to compare with.
  if (!win::FileExists(local)) {
    ++newFiles_;
    return true;
  }
  if (!vssItem->IsDifferent(local)) return false;
  // A differing file checked out to the user holds their own edits, so it is not offered.
  if (vssItem->IsCheckedOut() == ssapi::VSSFILE_CHECKEDOUT_ME) return false;
  ++changedFiles_;
  return true;
}

}  // namespace qrv
