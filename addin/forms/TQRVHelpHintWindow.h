#pragma once
// The balloon of the add-in's help hints: a rounded body with a pointer below it whose tip sits
// just left of and below the cursor. The form base selects it for the hints of its controls.

#include <string>

#include "vcl/Controls.h"

namespace qrv {

class TQRVHelpHintWindow : public vcl::THintWindow {
  RTL_DECLARE_CLASS(TQRVHelpHintWindow)
 public:
  // A hint window without the window border: Paint draws the outline.
  explicit TQRVHelpHintWindow(vcl::TComponent* AOwner = nullptr);
  ~TQRVHelpHintWindow() override;

  // The rectangle grows by the pointer's height (PointerHeight below it) and the window takes
  // the balloon's shape; when the application knows the cursor, the balloon moves so that the
  // pointer's tip lies 2 pixels right of and 2 above it.
  void ActivateHint(vcl::TRect Rect, const std::string& AHint) override;

  static constexpr int PointerHeight = 20;
  // The pointer's tip in window coordinates, for a window W by H pixels.
  static vcl::TPoint PointerTip(int W, int H) { return {W / 2 - 5, H - 1}; }

 protected:
  // The hint as usual, then the black outline of the body and the pointer, open into the body.
  void Paint() override;

 private:
  // Takes the balloon's region off the window (the window owns and frees it).
  void RemoveRegion();

  // Whether the window carries the balloon's region. Once set, the region belongs to the window.
  bool regionApplied_ = false;
};

}  // namespace qrv
