/*
 * Keeps a text as a list of lines without their breaks; Line counts from 1, CharIndex from 0 in
 * bytes. The list is never empty, and each position is clamped before it indexes a line. An edit
 * refuses a read-only buffer, changes the lines at the cursor or block, sets the cursor and ends
 * in TextChanged, which drops the joined text, marks the buffer modified and calls the listeners.
 * The joined text is built again when Text or GetText next asks for it.
 */
#include "hostide/EditBuffer.h"

#include <algorithm>
#include <cstring>

#include "rtl/Strings.h"

namespace hostide {

namespace {

// A buffer always has a line to type in, an empty one for "".
std::vector<std::string> BufferLines(std::string_view text, bool* finalBreak) {
  // A break at the end is reported in finalBreak and adds no line: "a\r\n" gives the one line "a"
  // with the flag set.
  std::vector<std::string> lines = rtl::SplitLines(text, finalBreak);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

bool Before(ota::TCharPos a, ota::TCharPos b) {
  return a.Line < b.Line || (a.Line == b.Line && a.CharIndex < b.CharIndex);
}

}  // namespace

// One empty line from the start, as Clamp needs a line count of at least 1.
TEditBuffer::TEditBuffer() : lines_{std::string()} {}

// Starts afresh with text from outside: unlike ReplaceText it ignores the read-only state, leaves
// the buffer unmodified, and resets cursor and block. The cache is dropped before Changed, so a
// listener that calls Text gets the new text.
void TEditBuffer::Load(std::string_view text) {
  lines_ = BufferLines(text, &finalLineBreak_);
  modified_ = false;
  blockVisible_ = false;
  blockStart_ = blockAfter_ = cursor_ = ota::TCharPos{0, 1};
  textCacheValid_ = false;
  Changed();
}

std::string TEditBuffer::Text() const {
  if (!textCacheValid_) {
    textCache_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
      textCache_ += lines_[i];
      // Lines "a" and "b" give "a\r\nb", or "a\r\nb\r\n" when the loaded text ended in a break.
      if (i + 1 < lines_.size() || finalLineBreak_) textCache_ += "\r\n";
    }
    textCacheValid_ = true;
  }
  return textCache_;
}

const std::string& TEditBuffer::Line(int line) const {
  // Lines outside the text share one static empty string, since the result is a reference. A
  // reference to a real line lasts only until the next edit.
  static const std::string empty;
  if (line < 1 || line > LineCount()) return empty;
  return lines_[line - 1];
}

// The position is a byte offset into the joined text, where each break counts as two. No
// terminating zero is written. From "a\r\nb", position 3 and count 10 copy one byte and return 1.
int TEditBuffer::GetText(int position, char* buffer, int count) const {
  if (position < 0 || count <= 0 || buffer == nullptr) return 0;
  // Text() is called only to refresh the cache; its own result is a temporary copy, so the
  // reference is bound to the member.
  const std::string& text = (Text(), textCache_);
  if (static_cast<size_t>(position) >= text.size()) return 0;
  size_t n = std::min(static_cast<size_t>(count), text.size() - position);
  std::memcpy(buffer, text.data() + position, n);
  return static_cast<int>(n);
}

void TEditBuffer::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  Changed();
}

void TEditBuffer::SetModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  Changed();
}

// The line is clamped first, because the index limit is the length of that line. With three lines,
// the last five bytes long, {32767, 99} becomes {5, 3}. The cap of 32767 is the range of the
// 16-bit CharIndex.
ota::TCharPos TEditBuffer::Clamp(ota::TCharPos pos) const {
  int line = std::clamp(pos.Line, 1, LineCount());
  int len = static_cast<int>(lines_[line - 1].size());
  int index = std::clamp(static_cast<int>(pos.CharIndex), 0, std::min(len, 32767));
  return ota::TCharPos{static_cast<int16_t>(index), line};
}

void TEditBuffer::SetCursor(ota::TCharPos pos) {
  cursor_ = Clamp(pos);
  Changed();
}

void TEditBuffer::MoveCursor(int lines, int chars) {
  ota::TCharPos pos = cursor_;
  pos.Line += lines;
  pos.Line = std::clamp(pos.Line, 1, LineCount());
  int index = pos.CharIndex + chars;
  int len = static_cast<int>(lines_[pos.Line - 1].size());
  if (index < 0 && pos.Line > 1) {  // wrap to the end of the previous line
    --pos.Line;
    index = static_cast<int>(lines_[pos.Line - 1].size());
  } else if (index > len && chars > 0 && pos.Line < LineCount()) {
    ++pos.Line;
    index = 0;
  }
  pos.CharIndex = static_cast<int16_t>(std::clamp(index, 0, 32767));
  SetCursor(pos);
}

// Splits the cursor's line, puts the parts between the halves and leaves the cursor after the new
// text. With "abcd" and the cursor at 2, "X\r\nY" gives "abX" and "Ycd", cursor {1, 2}.
bool TEditBuffer::InsertText(std::string_view text) {
  if (readOnly_) return false;
  if (text.empty()) return true;
  bool finalBreak = false;
  std::vector<std::string> parts = BufferLines(text, &finalBreak);
  // A final break needs an empty last part to carry the tail, so inserting "\r\n" splits the line
  // in two.
  if (finalBreak) parts.emplace_back();
  ota::TCharPos at = Clamp(cursor_);
  std::string& line = lines_[at.Line - 1];
  std::string tail = line.substr(at.CharIndex);
  line.erase(at.CharIndex);
  line += parts.front();
  int lastLine = at.Line;
  for (size_t i = 1; i < parts.size(); ++i) {
    // Inserting can move the strings in memory, so the reference line must not be used from here
    // on.
    lines_.insert(lines_.begin() + lastLine, parts[i]);
    ++lastLine;
  }
  std::string& last = lines_[lastLine - 1];
  // Measured before the tail is added, as the cursor belongs between the two.
  int index = static_cast<int>(last.size());
  last += tail;
  cursor_ = ota::TCharPos{static_cast<int16_t>(std::min(index, 32767)), lastLine};
  TextChanged();
  return true;
}

bool TEditBuffer::DeleteForward() {
  if (readOnly_) return false;
  ota::TCharPos at = Clamp(cursor_);
  std::string& line = lines_[at.Line - 1];
  if (static_cast<size_t>(at.CharIndex) < line.size()) {
    line.erase(at.CharIndex, 1);
  } else if (at.Line < LineCount()) {
    // Line counts from 1, so as an index it names the next line.
    line += lines_[at.Line];
    lines_.erase(lines_.begin() + at.Line);
  } else {
    return true;  // at the end: nothing to delete
  }
  cursor_ = at;
  TextChanged();
  return true;
}

bool TEditBuffer::Backspace() {
  if (readOnly_) return false;
  ota::TCharPos at = Clamp(cursor_);
  if (at.CharIndex > 0) {
    lines_[at.Line - 1].erase(at.CharIndex - 1, 1);
    --at.CharIndex;
  } else if (at.Line > 1) {
    std::string& previous = lines_[at.Line - 2];
    // The joint is the old length of the previous line, so it is taken before the append.
    at.CharIndex = static_cast<int16_t>(std::min<size_t>(previous.size(), 32767));
    previous += lines_[at.Line - 1];
    lines_.erase(lines_.begin() + (at.Line - 1));
    --at.Line;
  } else {
    return true;
  }
  cursor_ = at;
  TextChanged();
  return true;
}

// The ends are stored as given, may be set in either order and may lie outside the text after an
// edit, hence the clamping and the swap.
std::pair<ota::TCharPos, ota::TCharPos> TEditBuffer::OrderedBlock() const {
  ota::TCharPos a = Clamp(blockStart_), b = Clamp(blockAfter_);
  if (Before(b, a)) std::swap(a, b);
  return {a, b};
}

// The end position is not included. In "abcd" and "ef", a block from {2, 1} to {1, 2} gives
// "cd\r\ne".
std::string TEditBuffer::BlockText() const {
  if (!blockVisible_) return {};
  auto [a, b] = OrderedBlock();
  if (a.Line == b.Line) return lines_[a.Line - 1].substr(a.CharIndex, b.CharIndex - a.CharIndex);
  std::string text = lines_[a.Line - 1].substr(a.CharIndex);
  for (int l = a.Line + 1; l < b.Line; ++l) text += "\r\n" + lines_[l - 1];
  text += "\r\n" + lines_[b.Line - 1].substr(0, b.CharIndex);
  return text;
}

bool TEditBuffer::DeleteBlock() {
  if (readOnly_) return false;
  if (!blockVisible_) return true;
  auto [a, b] = OrderedBlock();
  // Copied before the erase below, which in a one-line block would take the tail too. The lines
  // after the first up to the block's last then go; for one line that range is empty.
  std::string tail = lines_[b.Line - 1].substr(b.CharIndex);
  lines_[a.Line - 1].erase(a.CharIndex);
  lines_[a.Line - 1] += tail;
  lines_.erase(lines_.begin() + a.Line, lines_.begin() + b.Line);
  cursor_ = a;
  blockVisible_ = false;
  TextChanged();
  return true;
}

// Replaces everything as an edit: the buffer becomes modified and the cursor stays where the new
// text still reaches.
bool TEditBuffer::ReplaceText(std::string_view text) {
  if (readOnly_) return false;
  lines_ = BufferLines(text, &finalLineBreak_);
  cursor_ = Clamp(cursor_);
  TextChanged();
  return true;
}

void TEditBuffer::SetBlockStart(ota::TCharPos pos) {
  blockStart_ = pos;
  Changed();
}

void TEditBuffer::SetBlockAfter(ota::TCharPos pos) {
  blockAfter_ = pos;
  Changed();
}

void TEditBuffer::SetBlockType(ota::TBlockType type) {
  blockType_ = type;
  Changed();
}

void TEditBuffer::SetBlockVisible(bool visible) {
  blockVisible_ = visible;
  Changed();
}

int TEditBuffer::AddListener(TChangeListener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void TEditBuffer::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void TEditBuffer::TextChanged() {
  textCacheValid_ = false;
  modified_ = true;
  Changed();
}

// Runs on the copied list, so a listener removed by an earlier one in the same round is still
// called.
void TEditBuffer::Changed() {
  auto copy = listeners_;  // a listener may remove itself
  for (auto& [id, listener] : copy) listener();
}

}  // namespace hostide
