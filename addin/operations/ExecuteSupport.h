#pragma once
// What several operations' steps share.

#include <string>

#include "ota/ToolIntf.h"

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"

namespace qrv {

// The SourceSafe item of entry index of the operation's list; a file SourceSafe does not hold
// fails the step with its local path and " is not in SourceSafe".
inline ssapi::ComPtr<ssapi::IVSSItem> RequireVSSItem(TQRVExecute& operation, int index) {
  TQRVItem* item = operation.GetItems()->GetItem(index);
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item->GetVSSItem();
  if (!vssItem) {
    std::string message = item->GetLocalSpec();
    message += " is not in SourceSafe";
    throw EQRVException(message);
  }
  return vssItem;
}

// Saves the file when the IDE has it open (the item's SaveInIDE); true when there is nothing to
// save. The IDE's SaveFile refuses a file it does not have open, so it is asked only about its own.
inline bool SaveIfOpenInIDE(TQRVItem& item) {
  ota::TIToolServices* services = QRVGlobals()->ToolServices;
  if (!services || !services->IsFileOpen(item.GetLocalSpec())) return true;
  return item.SaveInIDE();
}

}  // namespace qrv
