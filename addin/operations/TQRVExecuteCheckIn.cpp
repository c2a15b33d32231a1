#include "addin/operations/TQRVExecuteCheckIn.h"
#include "addin/sourcesafe/IQRVViewCommands.h"

#include "addin/core/EQRVException.h"
#include "addin/operations/ExecuteSupport.h"
#include "addin/settings/TFlags.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegDiffView.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVDontCheckIn.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "rtl/Paths.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteCheckIn, TQRVExecuteAndReload)

TQRVExecuteCheckIn::TQRVExecuteCheckIn()
    : dontCheckIn_(QRVFactory()->CreateDontCheckIn()),
      mergeExt_(QRVRegFactory()->CreateRegDiffView()->GetMergeExt()) {}

TQRVExecuteCheckIn::~TQRVExecuteCheckIn() = default;

int BaseVersion(ssapi::IVSSItem& item, const std::string& userName) {
  int base = item.VersionNumber();
  ssapi::ComPtr<ssapi::IVSSCheckouts> checkouts = item.Checkouts();
  const int count = checkouts ? checkouts->Count() : 0;
  for (int i = 1; i <= count; ++i) {
    ssapi::ComPtr<ssapi::IVSSCheckout> checkout = checkouts->Item(i);
    // Exactly: SourceSafe keeps "bob" and "Bob" as two users' check-outs.
    if (checkout->Username() == userName) {
      base = checkout->VersionNumber();
      break;
    }
  }
  return base;
}

void TQRVExecuteCheckIn::ExecuteItem(int index, const std::string& comment, TFlags& flags) {
  TQRVItem* item = GetItems()->GetItem(index);
  if (!SaveIfOpenInIDE(*item)) throw EQRVException("File must be saved before check in");
  const std::string local = item->GetLocalSpec();
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = RequireVSSItem(*this, index);
  const int base = BaseVersion(*vssItem, item->GetDatabase()->UserName());
  vssItem->Checkin(comment, local, flags.GetValue());
  if (vssItem->VersionNumber() != base) {
    // The test looks only at the version and the conflict file: a file left by an earlier merge
    // starts the question too, so the user sees it before it goes in.
    const std::string conflictFile = rtl::ChangeFileExt(local, mergeExt_);
    if (win::FileExists(conflictFile)) {
      std::string info = local;
      info += " - The file can not be checked in, because there are conflicts. ";
      info += "Please resolve all conflicts before checking the file in.";
      ShowMessageBox(info, vcl::MB_OK | vcl::MB_ICONINFORMATION);
      // The merge window is modal; whatever the user did there, the question follows.
      CreateViewCommands()->MergeConflicts(local, conflictFile, *item);
      if (ShowMessageBox("Would you like to check it in now?",
                         vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES)
        throw EQRVException("All conflicts should be resolved before check in");
      vssItem->Checkin(comment, local, flags.GetValue());
    }
  }
  item->MarkStale();
  AddToReload(index);
}

bool TQRVExecuteCheckIn::CanExecute(TQRVItem& item) {
  return GetFileState(item) == TQRVFileState::CheckedOutMe &&
         dontCheckIn_->IsAllowed(ExtractVSSName(item.GetSpec()));
}

}  // namespace qrv
