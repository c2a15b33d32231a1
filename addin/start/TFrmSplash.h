#pragma once
// The splash window shown while the IDE starts: the product's picture on a panel with a
// three-dimensional frame, placed directly below the IDE's own splash form, which owns it.

#include "addin/forms/TQRVForm.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace qrv {

// A panel whose frame is drawn in two colours of our choosing (the class library's panel bevels
// use the system colours).
class TSplashPanel : public vcl::TPanel {
  RTL_DECLARE_CLASS(TSplashPanel)
 public:
  explicit TSplashPanel(vcl::TComponent* AOwner = nullptr);
  vcl::TColor FrameTopColor = vcl::clBtnHighlight;
  vcl::TColor FrameBottomColor = vcl::clBtnShadow;
  static constexpr int FrameWidth = 3;

 protected:
  void Paint() override;
};

class TFrmSplash : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmSplash)
 public:
  static constexpr int SplashWidth = 370;

  explicit TFrmSplash(vcl::TComponent* AOwner = nullptr);

  // Borderless, SplashWidth wide, its top at the form's bottom edge, centred on it horizontally.
  void PlaceBelow(const vcl::TCustomForm& Form);
  // The splash places itself (PlaceBelow): no stored placement is loaded.
  void RestorePlacement() override {}

  TSplashPanel* pnlSplash = nullptr;
  vcl::TImage* imgSplash = nullptr;

 private:
  // Draws the product's picture into the image.
  void DrawPicture(vcl::TBitmap& Picture);
};

}  // namespace qrv
