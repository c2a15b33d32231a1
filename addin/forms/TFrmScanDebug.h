#pragma once
// The add-in's error dialog. While the error report searches the map file it shows the error's
// message with a Cancel button (the progress state); then, modally, the message with OK and a
// "De&tails >>" button that opens the report's lines (the report state).

#include <string>

#include "addin/forms/TQRVForm.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmScanDebug : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmScanDebug)
 public:
  static constexpr int ProgressHeight = 102;
  static constexpr int DetailsHeight = 221;

  explicit TFrmScanDebug(vcl::TComponent* AOwner = nullptr);

  // Shows the message without a modal run, with Cancel in place of OK, and paints at once.
  virtual void ShowProgress(const std::string& Message);
  // Shows the report modally: OK, and the details (the report's lines) behind "De&tails >>".
  virtual void ShowReport(const std::string& ReportText);

  // Raised by Cancel in the progress state.
  vcl::TNotifyEvent OnCancel;

  vcl::TImage* imgError = nullptr;
  vcl::TLabel* lblError = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnDetails = nullptr;
  vcl::TMemo* memoError = nullptr;

 private:
  void btnOKClick(vcl::TObject* Sender);
  void btnDetailsClick(vcl::TObject* Sender);
  void DrawErrorIcon();
};

}  // namespace qrv
