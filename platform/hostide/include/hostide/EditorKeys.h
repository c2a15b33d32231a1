#pragma once
// What the code editor does with keys: moving, typing, deleting, and the two-key commands that
// start with Ctrl+K (blocks) and Ctrl+Q (moves). A read-only buffer refuses every change, so
// typing into it changes nothing.
//
//   Ctrl+K B  block start at the cursor      Ctrl+K K  block end at the cursor (shows the block)
//   Ctrl+K H  hide / show the block          Ctrl+K Y  delete the block
//   Ctrl+Q B  cursor to the block start      Ctrl+Q K  cursor to the block end
//   Ctrl+Q R  cursor to the top              Ctrl+Q C  cursor to the end

#include <string>

#include "hostide/EditBuffer.h"
#include "vcl/Messages.h"

namespace hostide {

class TEditorKeys {
 public:
  explicit TEditorKeys(TEditBuffer& buffer) : buffer_(buffer) {}

  // A key went down; true when the editor used it. Letters, digits and space type here; their
  // character, which follows in Char, is then dropped (as for the second key of a two-key
  // command). Other characters type in Char.
  bool KeyDown(vcl::WORD key, vcl::TShiftState shift);
  // A character was typed; true when the editor used it.
  bool Char(char32_t ch);

  // The first key of a two-key command ('K' or 'Q'), or 0.
  vcl::WORD Prefix() const { return prefix_; }
  int PageLines() const { return pageLines_; }
  void SetPageLines(int lines) { pageLines_ = lines > 1 ? lines : 1; }

 private:
  void PrefixCommand(vcl::WORD prefix, vcl::WORD key);

  TEditBuffer& buffer_;
  vcl::WORD prefix_ = 0;
  bool dropChar_ = false;
  int pageLines_ = 20;
};

}  // namespace hostide
