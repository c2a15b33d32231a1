/*
 * Undoes the check-out of one item per ExecuteItem call: compare, ask if needed, undo, then mark
 * the item stale and queue it for the reload.
 */
#include "addin/operations/TQRVExecuteUndoCheckOut.h"

#include "addin/core/EQRVException.h"
#include "addin/operations/ExecuteSupport.h"
#include "addin/settings/TFlags.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteUndoCheckOut, TQRVExecuteAndReload)

void TQRVExecuteUndoCheckOut::ExecuteItem(int index, const std::string&, TFlags& flags) {
  TQRVItem* item = GetItems()->GetItem(index);
  const std::string local = item->GetLocalSpec();
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = RequireVSSItem(*this, index);
  // Existence is tested first, so a missing local file is not compared and its check-out is undone
  // without a question.
  if (win::FileExists(local) && vssItem->IsDifferent(local, 0)) {
    std::string question = local;
    question += " has changed. Undo check out and lose changes?";
    // Any answer but Yes throws before UndoCheckout, so the item stays checked out.
    if (ShowMessageBox(question, vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES)
      throw EQRVException("File has been changed");
  }
  vssItem->UndoCheckout(local, flags.GetValue());
  item->MarkStale();
  AddToReload(index);
}

bool TQRVExecuteUndoCheckOut::CanExecute(TQRVItem& item) {
  return GetFileState(item) == TQRVFileState::CheckedOutMe;
}

}  // namespace qrv
