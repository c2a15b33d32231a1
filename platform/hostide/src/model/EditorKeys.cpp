/*
 * Turns key-down and character messages into calls on the edit buffer. KeyDown handles movement,
 * editing and plain letters and digits, and remembers Ctrl+K or Ctrl+Q in prefix_ until the next
 * key goes to PrefixCommand. Since a handled key may still be followed by its character message,
 * dropChar_ tells Char to swallow that one. True means the key was consumed, even if a read-only
 * buffer refused the edit.
 */
#include "hostide/EditorKeys.h"

#include "rtl/Strings.h"

namespace hostide {

using vcl::ssCtrl;
using vcl::ssShift;

bool TEditorKeys::KeyDown(vcl::WORD key, vcl::TShiftState shift) {
  // A modifier alone must not count as the second key, or pressing Ctrl again after Ctrl+K would
  // use up the prefix.
  if (key == vcl::VK_SHIFT || key == vcl::VK_CONTROL || key == vcl::VK_MENU) return false;
  bool ctrl = shift.Contains(ssCtrl);
  if (prefix_ != 0) {  // the second key of a two-key command, with or without Ctrl
    vcl::WORD prefix = prefix_;
    prefix_ = 0;
    dropChar_ = true;
    PrefixCommand(prefix, key);
    return true;
  }
  // Clears a flag left by a key that sent no character, which would otherwise swallow the next one
  // typed.
  dropChar_ = false;
  if (ctrl && (key == 'K' || key == 'Q')) {
    prefix_ = key;
    dropChar_ = true;
    return true;
  }
  ota::TCharPos cursor = buffer_.Cursor();
  switch (key) {
    case vcl::VK_LEFT:
      buffer_.MoveCursor(0, -1);
      return true;
    case vcl::VK_RIGHT:
      buffer_.MoveCursor(0, 1);
      return true;
    case vcl::VK_UP:
      buffer_.MoveCursor(-1, 0);
      return true;
    case vcl::VK_DOWN:
      buffer_.MoveCursor(1, 0);
      return true;
    case vcl::VK_PRIOR:
      buffer_.MoveCursor(-pageLines_, 0);
      return true;
    case vcl::VK_NEXT:
      buffer_.MoveCursor(pageLines_, 0);
      return true;
    case vcl::VK_HOME:
      // With Ctrl to the start of the text, otherwise to the start of the line.
      buffer_.SetCursor(ctrl ? ota::TCharPos{0, 1} : ota::TCharPos{0, cursor.Line});
      return true;
    case vcl::VK_END:
      // 32767 is the largest CharIndex; SetCursor cuts it to the line's length.
      if (ctrl)
        buffer_.SetCursor({32767, buffer_.LineCount()});
      else
        buffer_.SetCursor({32767, cursor.Line});
      return true;
    case vcl::VK_BACK:
      buffer_.Backspace();
      dropChar_ = true;
      return true;
    case vcl::VK_DELETE:
      buffer_.DeleteForward();
      return true;
    case vcl::VK_RETURN:
      buffer_.InsertText("\r\n");
      dropChar_ = true;
      return true;
    case vcl::VK_TAB:
      buffer_.InsertText("  ");
      dropChar_ = true;
      return true;
    case vcl::VK_INSERT:
      if (shift.Contains(ssShift)) return false;  // paste: no clipboard in this editor
      return true;
    default:
      break;
  }
  // Letters, digits and the space bar type on key down, as the IDE's key bindings do, so that a
  // key-down message sent to the editor types too; the character message that follows a typed
  // key is dropped.
  if (ctrl || shift.Contains(vcl::ssAlt)) return false;
  // Digits with Shift are left out, as their symbol depends on the keyboard layout; it arrives
  // through Char. Letters follow Shift alone: key 65 gives "A" with it and 65 - 65 + 97, "a",
  // without.
  char typed = 0;
  if (key >= 'A' && key <= 'Z')
    typed = static_cast<char>(shift.Contains(ssShift) ? key : key - 'A' + 'a');
  else if (key >= '0' && key <= '9' && !shift.Contains(ssShift))
    typed = static_cast<char>(key);
  else if (key == vcl::VK_SPACE)
    typed = ' ';
  if (!typed) return false;
  buffer_.InsertText(std::string(1, typed));
  dropChar_ = true;
  return true;
}

bool TEditorKeys::Char(char32_t ch) {
  if (dropChar_) {
    dropChar_ = false;
    // Reported as handled, as the key press has already done its work.
    return true;
  }
  if (ch < 32 || ch == 127) return false;  // control characters are no text
  std::string text;
  rtl::AppendUtf8(text, ch);
  buffer_.InsertText(text);
  return true;
}

// K commands set, show, hide or delete the block, and Q commands move the cursor. An unknown
// second key does nothing, but KeyDown still consumes it.
void TEditorKeys::PrefixCommand(vcl::WORD prefix, vcl::WORD key) {
  ota::TCharPos cursor = buffer_.Cursor();
  if (prefix == 'K') {
    switch (key) {
      case 'B':
        buffer_.SetBlockStart(cursor);
        break;
      case 'K':
        buffer_.SetBlockAfter(cursor);
        // Only marking the end shows the block; marking the start leaves its visibility as it was.
        buffer_.SetBlockVisible(true);
        break;
      case 'H':
        buffer_.SetBlockVisible(!buffer_.BlockVisible());
        break;
      case 'Y':
        buffer_.DeleteBlock();
        break;
      default:
        break;
    }
    return;
  }
  switch (key) {
    case 'B':
      // The stored block ends are not clamped; SetCursor does that.
      buffer_.SetCursor(buffer_.BlockStart());
      break;
    case 'K':
      buffer_.SetCursor(buffer_.BlockAfter());
      break;
    case 'R':
      buffer_.SetCursor({0, 1});
      break;
    case 'C':
      buffer_.SetCursor({32767, buffer_.LineCount()});
      break;
    default:
      break;
  }
}

}  // namespace hostide
