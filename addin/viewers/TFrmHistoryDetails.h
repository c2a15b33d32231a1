#pragma once
// Every field of one version of the history window's list, stepping through the list with "&Next"
// (newer) and "&Previous" (older).
#include "addin/forms/TQRVForm.h"
#include "ssapi/SourceSafe.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmHistory;

class TFrmHistoryDetails : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmHistoryDetails)
 public:
  // history is not owned; the dialog shows its selected version.
  explicit TFrmHistoryDetails(vcl::TComponent* AOwner = nullptr, TFrmHistory* history = nullptr);

  void ShowVersion(const ssapi::ComPtr<ssapi::IVSSVersion>& version);

  vcl::TLabel* lblFileStr;
  vcl::TLabel* lblVersionStr;
  vcl::TLabel* lblDateStr;
  vcl::TLabel* lblUserStr;
  vcl::TLabel* lblLabelStr;
  vcl::TEdit* edAction;
  vcl::TMemo* memComment;
  vcl::TButton* btnClose;
  vcl::TButton* btnNext;
  vcl::TButton* btnPrev;

 private:
  TFrmHistory* History;
};

}  // namespace qrv
