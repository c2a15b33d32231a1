#pragma once
// The plain hint window of the add-in: a framed rectangle, for a full text or a status shown over a
// control (a list row too narrow for its text, the editor's status panel). A hint handler selects
// it by setting THintInfo::HintWindowClass to &TQRVHintWindow::StaticClass().

#include "vcl/Controls.h"

namespace qrv {

class TQRVHintWindow : public vcl::THintWindow {
  RTL_DECLARE_CLASS(TQRVHintWindow)
 public:
  // A plain pop-up window without the window border: Paint draws the frame.
  explicit TQRVHintWindow(vcl::TComponent* AOwner = nullptr);

 protected:
  // The hint as usual, then a black line along the client rectangle's edges.
  void Paint() override;
};

}  // namespace qrv
