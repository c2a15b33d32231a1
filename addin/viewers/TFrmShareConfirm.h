#pragma once
// The question before a share ("Source Safe"): the message beside a question picture, "&Yes" and
// "&No", and for a project the check box "Recurse Directories", which shares its sub-projects too.
// The box is as wide as the message needs (a long message wraps at 500 pixels).

#include <string>

#include "addin/forms/TQRVForm.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFrmShareConfirm : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmShareConfirm)
 public:
  // "Recurse Directories" can be ticked only when RecurseAllowed.
  explicit TFrmShareConfirm(vcl::TComponent* AOwner = nullptr, bool RecurseAllowed = false,
                            const std::string& Message = {});

  vcl::TImage* ImageQuestion = nullptr;
  vcl::TLabel* lblMsg = nullptr;
  vcl::TButton* BtnYes = nullptr;
  vcl::TButton* BtnNo = nullptr;
  vcl::TCheckBox* ChkBoxRecurse = nullptr;

  // Messages at least this wide wrap in a label of WrapWidth pixels.
  static constexpr int WrapFrom = 495;
  static constexpr int WrapWidth = 500;
};

// Asks Message with the confirm box made by the form factory; Recurse comes in as whether
// recursion may be chosen and goes out as the check box's state. The box's modal result (mrYes,
// mrNo; Esc gives mrNo).
vcl::TModalResult ConfirmShare(const std::string& Message, bool& Recurse);

}  // namespace qrv
