#pragma once
// The text of one editor: lines, a cursor, a block (selection), and the read-only and modified
// states. The bytes an editor reader hands out are the lines joined with CR LF.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ota/EditIntf.h"

namespace hostide {

class TEditBuffer {
 public:
  TEditBuffer();

  // Replaces the whole text (a load from disk): clears the modified state, the block and the
  // undo of nothing; the cursor goes to the start.
  void Load(std::string_view text);
  // The text as it is saved: lines joined with CR LF, with a final line break when the loaded
  // text had one.
  std::string Text() const;
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int line) const;  // 1-based

  // Copies bytes of Text() from position; the result is the count copied.
  int GetText(int position, char* buffer, int count) const;

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  bool Modified() const { return modified_; }
  void SetModified(bool modified);

  // Cursor: 1-based line, 0-based character index (a byte offset into the line).
  ota::TCharPos Cursor() const { return cursor_; }
  void SetCursor(ota::TCharPos pos);  // clamped into the text
  void MoveCursor(int lines, int chars);

  // Editing at the cursor. Each returns false and changes nothing while read-only. Text may hold
  // line breaks (CR, LF or CR LF), which split the line.
  bool InsertText(std::string_view text);
  bool DeleteForward();  // the character after the cursor, or the line break at its end
  bool Backspace();      // the character before the cursor, or the line break before the line
  bool DeleteBlock();    // the visible block's text
  // Replaces the whole text as an edit (the buffer becomes modified); the cursor stays where it
  // can. False while read-only.
  bool ReplaceText(std::string_view text);

  ota::TCharPos BlockStart() const { return blockStart_; }
  void SetBlockStart(ota::TCharPos pos);
  ota::TCharPos BlockAfter() const { return blockAfter_; }
  void SetBlockAfter(ota::TCharPos pos);
  ota::TBlockType BlockType() const { return blockType_; }
  void SetBlockType(ota::TBlockType type);
  bool BlockVisible() const { return blockVisible_; }
  void SetBlockVisible(bool visible);
  // The block's text (line breaks as CR LF); empty when the block is hidden.
  std::string BlockText() const;

  // Called after every change of text, cursor, block or state.
  using TChangeListener = std::function<void()>;
  int AddListener(TChangeListener listener);
  void RemoveListener(int id);

 private:
  ota::TCharPos Clamp(ota::TCharPos pos) const;
  void Changed();
  void TextChanged();
  // The block's ends in text order, as (line, index) pairs clamped into the text.
  std::pair<ota::TCharPos, ota::TCharPos> OrderedBlock() const;

  std::vector<std::string> lines_;
  bool finalLineBreak_ = false;
  bool readOnly_ = false;
  bool modified_ = false;
  ota::TCharPos cursor_{0, 1};
  ota::TCharPos blockStart_{0, 1};
  ota::TCharPos blockAfter_{0, 1};
  ota::TBlockType blockType_ = ota::btNonInclusive;
  bool blockVisible_ = false;
  mutable std::string textCache_;
  mutable bool textCacheValid_ = false;
  std::vector<std::pair<int, TChangeListener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace hostide
