/*
 * Shows a text buffer as scrolling lines with the marked block and the cursor, and passes keys and
 * clicks on to it. The text and the cursor live in the buffer: input changes them there, and the
 * buffer's listener then scrolls and repaints this control. Paint also measures the line height
 * and character width that scrolling and mouse clicks calculate with.
 */
#include "EditControl.h"

#include <algorithm>

namespace hostide {

RTL_DEFINE_CLASS(TEditControl, vcl::TCustomControl)

namespace {
constexpr int kMargin = 4;
}

TEditControl::TEditControl(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(vcl::clWindow);
  // Keeps the parent's font from replacing the fixed-pitch one, on which the single charWidth_ in
  // MouseDown depends.
  SetParentFont(false);
  Font()->SetName("Courier New");
  Font()->SetSize(10);
  SetCursor(vcl::crIBeam);
}

// The listener captures this, so it must be taken off the buffer before the control is gone.
TEditControl::~TEditControl() { SetBuffer(nullptr); }

void TEditControl::SetBuffer(TEditBuffer* buffer) {
  // Must come before buffer_ is replaced, as the listener number belongs to the old buffer. keys_
  // is bound to that buffer too and is made anew.
  if (buffer_ && listener_) buffer_->RemoveListener(listener_);
  buffer_ = buffer;
  listener_ = 0;
  keys_.reset();
  topLine_ = 1;
  if (buffer_) {
    keys_ = std::make_unique<TEditorKeys>(*buffer_);
    listener_ = buffer_->AddListener([this] { BufferChanged(); });
  }
  Invalidate();
}

// Lets go of the buffer without calling RemoveListener, so the destructor later has nothing to
// unregister. On a buffer that lives on, the callback would stay registered; use
// SetBuffer(nullptr) there.
void TEditControl::ForgetBuffer() {
  buffer_ = nullptr;
  listener_ = 0;
  keys_.reset();
}

void TEditControl::BufferChanged() {
  ScrollToCursor();
  Invalidate();
}

void TEditControl::ScrollToCursor() {
  if (!buffer_) return;
  int visible = std::max(1, (ClientHeight() - kMargin) / std::max(1, lineHeight_));
  if (keys_) keys_->SetPageLines(visible);
  int line = buffer_->Cursor().Line;
  if (line < topLine_) topLine_ = line;
  if (line >= topLine_ + visible) topLine_ = line - visible + 1;
  topLine_ = std::clamp(topLine_, 1, std::max(1, buffer_->LineCount()));
}

void TEditControl::Paint() {
  vcl::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(vcl::clWindow);
  canvas->FillRect(ClientRect());
  lineHeight_ = std::max(1, canvas->TextHeight("Wg"));
  charWidth_ = std::max(1, canvas->TextWidth("M"));
  if (!buffer_) return;
  auto [blockFrom, blockTo] = std::pair{buffer_->BlockStart(), buffer_->BlockAfter()};
  // The block's ends can come in either order; the loop below needs the earlier one first.
  if (blockTo.Line < blockFrom.Line ||
      (blockTo.Line == blockFrom.Line && blockTo.CharIndex < blockFrom.CharIndex))
    std::swap(blockFrom, blockTo);
  int y = kMargin / 2;
  for (int line = topLine_; line <= buffer_->LineCount() && y < ClientHeight(); ++line) {
    const std::string& text = buffer_->Line(line);
    canvas->Brush()->SetColor(vcl::clWindow);
    canvas->Font()->SetColor(vcl::clWindowText);
    canvas->TextOut(kMargin, y, text);
    if (buffer_->BlockVisible() && line >= blockFrom.Line && line <= blockTo.Line) {
      int from = line == blockFrom.Line ? blockFrom.CharIndex : 0;
      int to = line == blockTo.Line ? blockTo.CharIndex : static_cast<int>(text.size());
      from = std::clamp(from, 0, static_cast<int>(text.size()));
      to = std::clamp(to, from, static_cast<int>(text.size()));
      if (to > from) {
        canvas->Brush()->SetColor(vcl::clHighlight);
        canvas->Font()->SetColor(vcl::clHighlightText);
        canvas->TextOut(kMargin + canvas->TextWidth(text.substr(0, from)), y,
                        text.substr(from, to - from));
      }
    }
    if (line == buffer_->Cursor().Line && Focused()) {
      int x = kMargin + canvas->TextWidth(text.substr(0, buffer_->Cursor().CharIndex));
      canvas->Pen()->SetColor(vcl::clWindowText);
      canvas->MoveTo(x, y);
      canvas->LineTo(x, y + lineHeight_);
    }
    y += lineHeight_;
  }
}

bool TEditControl::DoKeyDown(vcl::WORD& Key, vcl::TShiftState Shift) {
  if (vcl::TCustomControl::DoKeyDown(Key, Shift)) return true;  // OnKeyDown took it
  return keys_ && keys_->KeyDown(Key, Shift);
}

bool TEditControl::DoKeyPress(char32_t& Key) {
  if (vcl::TCustomControl::DoKeyPress(Key)) return true;
  return keys_ && keys_->Char(Key);
}

// Asks for arrows, Tab and the other keys, which dialog navigation would otherwise take before
// they reach the editor.
vcl::LRESULT TEditControl::DialogCode() const {
  return vcl::DLGC_WANTARROWS | vcl::DLGC_WANTTAB | vcl::DLGC_WANTALLKEYS | vcl::DLGC_WANTCHARS;
}

void TEditControl::MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) {
  if (CanFocus()) SetFocus();
  if (buffer_ && Button == vcl::mbLeft) {
    int line = topLine_ + (Y - kMargin / 2) / std::max(1, lineHeight_);
    // Half a character is added to pick the nearest gap between letters: at a width of 8, 19
    // pixels into the text gives 23 / 8 = 2, and 20 pixels gives 24 / 8 = 3.
    int index = (X - kMargin + charWidth_ / 2) / std::max(1, charWidth_);
    buffer_->SetCursor({static_cast<int16_t>(std::clamp(index, 0, 32767)), line});
  }
  vcl::TCustomControl::MouseDown(Button, Shift, X, Y);
}

}  // namespace hostide
