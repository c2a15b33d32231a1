#pragma once
// What several operations' steps share.

#include <string>

#include "addin/core/EQRVException.h"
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

}  // namespace qrv
