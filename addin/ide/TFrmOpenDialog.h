#pragma once
// The strip the add-in adds at the bottom of the IDE's open dialogs: a line, a word of explanation
// and the button that opens a file from SourceSafe instead.
#include "addin/forms/TQRVForm.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmOpenDialog : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmOpenDialog)
 public:
  explicit TFrmOpenDialog(vcl::TComponent* AOwner = nullptr);

  vcl::TBevel* bvlTopLine;
  vcl::TLabel* lblOpenFromSS;
  vcl::TButton* btnSourceSafe;

  static constexpr int StripWidth = 417;
  static constexpr int StripHeight = 36;
};

}  // namespace qrv
