#pragma once
// The code editor's text control (class "TEditControl"): shows a module's buffer and edits it
// from the keyboard. Keys arrive as messages, so a procedure hooked into this control's window
// sees every key before the editor acts on it.

#include <memory>

#include "hostide/EditBuffer.h"
#include "hostide/EditorKeys.h"
#include "vcl/Controls.h"

namespace hostide {

class TEditControl : public vcl::TCustomControl {
  RTL_DECLARE_CLASS(TEditControl)
 public:
  explicit TEditControl(vcl::TComponent* AOwner = nullptr);
  ~TEditControl() override;

  // The buffer shown (not owned); nullptr shows nothing.
  void SetBuffer(TEditBuffer* buffer);
  TEditBuffer* Buffer() const { return buffer_; }
  // Lets go of a buffer that is already gone, without touching it.
  void ForgetBuffer();
  TEditorKeys* Keys() const { return keys_.get(); }
  int TopLine() const { return topLine_; }

 protected:
  void Paint() override;
  bool DoKeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
  bool DoKeyPress(char32_t& Key) override;
  vcl::LRESULT DialogCode() const override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

 private:
  void BufferChanged();
  void ScrollToCursor();
  int LineHeight() const { return lineHeight_; }

  TEditBuffer* buffer_ = nullptr;
  std::unique_ptr<TEditorKeys> keys_;
  int listener_ = 0;
  int topLine_ = 1;
  int lineHeight_ = 16;
  int charWidth_ = 8;
};

}  // namespace hostide
