#include "addin/operations/TQRVExecute.h"

#include <chrono>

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
#include "vcl/Messages.h"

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

namespace {

// The log's list is painted at most once a frame: painting costs far more than getting a small
// file. A file that takes a frame or longer is painted after each file; on faster runs the lines
// of the files in between show with the next frame. Between frames the list does not paint (the
// rest of the window does: the "Cancel" panel answers at once). The run's last frame shows every
// line; a run that an exception ends leaves the list painting again too.
class TLogFrames {
 public:
  explicit TLogFrames(TFrmExecuteLog& log) : log_(log) {}
  ~TLogFrames() {
    log_.lbLog->Perform(vcl::WM_SETREDRAW, 1);
    log_.lbLog->Invalidate();
  }
  TLogFrames(const TLogFrames&) = delete;
  TLogFrames& operator=(const TLogFrames&) = delete;

  // After each file's line: repaints the log and brings it to the front when a frame is due.
  void FileDone(bool last) {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_ && !last) return;
    log_.lbLog->Perform(vcl::WM_SETREDRAW, 1);
    log_.Repaint();
    log_.BringToFront();
    log_.lbLog->Perform(vcl::WM_SETREDRAW, 0);
    next_ = now + kFrame;
  }

 private:
  static constexpr std::chrono::milliseconds kFrame{40};
  TFrmExecuteLog& log_;
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace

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
    TLogFrames frames(*log_);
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
      frames.FileDone(index == count - 1);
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
