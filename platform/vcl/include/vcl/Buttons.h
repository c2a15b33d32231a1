#pragma once
// Speed buttons: tool-bar buttons without a window of their own, with a picture (Glyph).

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TGraphicControl {
  RTL_DECLARE_CLASS(TSpeedButton)
 public:
  explicit TSpeedButton(TComponent* AOwner = nullptr);
  ~TSpeedButton() override;
  // Flat buttons show their frame only while the mouse is over them (or they are down).
  bool Flat() const { return flat_; }
  void SetFlat(bool Value);
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(const TBitmap* Value);
  // Pictures side by side in Glyph: 1 (up), 2 (up, disabled), 3 (+ down), 4 (+ stays down).
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int Value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout Value);
  // Buttons of one GroupIndex (non-zero) on one parent stay down in turn.
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int Value) { groupIndex_ = Value; }
  bool Down() const { return down_; }
  void SetDown(bool Value);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool Value) { allowAllUp_ = Value; }
  bool MouseInControl() const { return mouseIn_; }
  void Click() override;

 protected:
  void Paint() override;
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  std::unique_ptr<TBitmap> glyph_;
  bool flat_ = false;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  bool pressed_ = false;
  bool mouseIn_ = false;
};

}  // namespace vcl
