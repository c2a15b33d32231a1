#pragma once
// Panels, bevels, images, paint boxes, splitters and timers.

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace vcl {

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A container with optional bevels and a centred caption.
class TPanel : public TCustomControl {
  RTL_DECLARE_CLASS(TPanel)
 public:
  explicit TPanel(TComponent* AOwner = nullptr);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel Value);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel Value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;
  void TextChanged() override { Invalidate(); }

 private:
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TAlignment alignment_ = taCenter;
};

// Draws a bevelled frame of 3-D lines (raised or lowered) in its box, or a single line.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// Draws a 3-D rectangle in the highlight and shadow colours (the original's Frame3D).
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

class TBevel : public TGraphicControl {
  RTL_DECLARE_CLASS(TBevel)
 public:
  explicit TBevel(TComponent* AOwner = nullptr);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle Value);

 protected:
  void Paint() override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

// Shows a picture: at its top-left corner, centred, or stretched over the control.
class TImage : public TGraphicControl {
  RTL_DECLARE_CLASS(TImage)
 public:
  explicit TImage(TComponent* AOwner = nullptr);
  ~TImage() override;
  TPicture* Picture() const { return picture_.get(); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool Center() const { return center_; }
  void SetCenter(bool Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  // AutoSize fits the control to the picture whenever the picture changes.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);

 protected:
  void Paint() override;

 private:
  void PictureChanged();
  std::unique_ptr<TPicture> picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
  bool autoSize_ = false;
};

// A control that paints through its OnPaint event on its Canvas.
class TPaintBox : public TGraphicControl {
  RTL_DECLARE_CLASS(TPaintBox)
 public:
  explicit TPaintBox(TComponent* AOwner = nullptr);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// Resizes the aligned control before it (in its alignment direction) when dragged with the mouse.
class TSplitter : public TGraphicControl {
  RTL_DECLARE_CLASS(TSplitter)
 public:
  explicit TSplitter(TComponent* AOwner = nullptr);
  int MinSize() const { return minSize_; }
  void SetMinSize(int Value) { minSize_ = Value; }
  // Drags the splitter by Delta pixels (right/down positive), as the mouse would.
  void MoveBy(int Delta);
  // The control the splitter resizes (the neighbour on its alignment side), or nullptr.
  TControl* ResizeControl() const;
  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  int minSize_ = 30;
  bool dragging_ = false;
  TPoint downPos_;
};

class TTimerImpl;  // private

// Fires OnTimer every Interval milliseconds while Enabled, on the event loop (from the moment it
// is made; changing Enabled or Interval restarts the count).
class TTimer : public TComponent {
  RTL_DECLARE_CLASS(TTimer)
 public:
  explicit TTimer(TComponent* AOwner = nullptr);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned Value);
  TNotifyEvent OnTimer;
  void Restart();

 private:
  void Update();
  std::unique_ptr<TTimerImpl> impl_;
  bool enabled_ = true;
  unsigned interval_ = 1000;
};

}  // namespace vcl
