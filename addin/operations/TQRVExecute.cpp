#include "addin/operations/TQRVExecute.h"

#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmExecuteLog.h"
#include "addin/settings/TFlags.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "rtl/Exception.h"
#include "vcl/Forms.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVExecute, rtl::TObject)

void TExecuteDeleter::operator()(TQRVExecute* operation) const {
  if (!operation) return;
  try {
    operation->BeforeDestruction();
  } catch (...) {
    // Reached only when reporting a failure failed too; the operation must still go.
  }
  delete operation;
}

TQRVExecute::TQRVExecute() : flags_(QRVRegFactory()->CreateRegOptions()->GetFlags()) {}

TQRVExecute::~TQRVExecute() = default;

void TQRVExecute::SetItems(TQRVItems* items) { items_ = items; }

TFlags* TQRVExecute::GetFlags() { return flags_.get(); }

void TQRVExecute::Execute(const std::string& comment, TFlags* flags) {
  bool failed = false;
  {
    TWaitCursor wait;
    if (!flags) flags = GetFlags();
    log_ = QRVFormFactory()->CreateFrmExecuteLog();
    log_->OnCancelRequest = [this] { return AskCancel(); };
    log_->lbLog->Items()->Clear();
    log_->Show();
    BeforeExecute();
    const int count = items_ ? items_->Count() : 0;
    for (int index = 0; index < count; ++index) {
      std::string line;
      bool error = false;
      try {
        ExecuteItem(index, comment, *flags);
        line = items_->GetItem(index)->GetLocalSpec();
        line += " - OK";
      } catch (const rtl::Exception& e) {
        // Only the class library's exceptions are a file's failure; anything else ends the run.
        line = items_->GetItem(index)->GetLocalSpec();
        line += " - ";
        line += e.Message();
        error = true;
        failed = true;
      }
      log_->AddLine(line, error);
      log_->lbLog->SetTopIndex(log_->lbLog->Count() - 1);
      log_->Repaint();
      log_->BringToFront();
      // The "Cancel" panel is served here; the file just done is always finished.
      vcl::Application()->ProcessMessages();
      if (canceled_) {
        log_->sbarCancel->Panels()->Items(1)->SetText("Canceled by user");
        break;
      }
    }
  }
  // The user reads and closes the result with the normal cursor.
  if (failed || canceled_) log_->ShowResult(!canceled_);
}

bool TQRVExecute::AskCancel() {
  canceled_ = ShowMessageBox("Would you like to cancel this operation?",
                             vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
  return canceled_;
}

}  // namespace qrv
