#include "addin/operations/TQRVExecuteAndReload.h"

#include <exception>

#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "rtl/Exception.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVExecuteAndReload, TQRVExecute)

TQRVExecuteAndReload::TQRVExecuteAndReload() : reload_(QRVFactory()->CreateItems()) {}

TQRVExecuteAndReload::~TQRVExecuteAndReload() = default;

void TQRVExecuteAndReload::AddToReload(int index) { reload_->AddCopy(GetItems()->GetItem(index)); }

void TQRVExecuteAndReload::ReloadFiles() {
  for (int index = reload_->Count() - 1; index >= 0; --index) {
    try {
      reload_->GetItem(index)->Reload(ReloadForced());
      reload_->Delete(index);
    } catch (const std::exception& e) {
      // This runs while the operation goes: nothing may escape, and one file's failure must not
      // keep the others from being reloaded.
      ShowError(e.what());
    }
  }
}

void TQRVExecuteAndReload::BeforeDestruction() {
  TQRVExecute::BeforeDestruction();
  ReloadFiles();
}

}  // namespace qrv
