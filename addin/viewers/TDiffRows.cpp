/*
 * Cuts a file's text into lines and answers, row by row, what a pane shows. Both loading calls end
 * in TakeText, which empties the tables of the former text before Split finds the line starts and
 * stores tabbed lines expanded. LineText then looks in up to three places in turn: the replaced
 * texts, the raw text, the expanded copies. Empty tables carry meaning: without rowLines_ row i is
 * line i + 1, and without kinds_ all rows are lkSame.
 */
#include "addin/viewers/TDiffRows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "addin/core/EQRVException.h"
#include "win/Files.h"

namespace qrv {

void TDiffRows::LoadText(std::string_view text) { TakeText(win::TLargeText(text)); }

void TDiffRows::TakeText(win::TLargeText text) {
  text_ = std::move(text);
  expanded_.clear();
  tabLines_.clear();
  rowTexts_.clear();
  rowLines_.clear();
  rowLines_.shrink_to_fit();
  lineRows_.clear();
  lineRows_.shrink_to_fit();
  kinds_.clear();
  kinds_.shrink_to_fit();
  Split();
}

void TDiffRows::Split() {
  const char* const data = text_.data();
  const std::size_t size = text_.size();
  starts_.clear();
  // Room for lines of 16 characters on average, which source text seldom goes below; the vector
  // grows where it does, and room not filled is never touched.
  starts_.reserve(size / 16 + 2);
  longest_ = 0;
  std::size_t start = 0;
  while (start < size) {
    // The line ends at the first CR or LF: memchr finds LF fast, a CR before it is looked for in
    // the line only.
    const void* lf = std::memchr(data + start, '\n', size - start);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    if (const void* cr = std::memchr(data + start, '\r', end - start))
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    starts_.push_back(start);
    longest_ = std::max(longest_, end - start);
    if (end < size && data[end] == '\r') ++end;
    if (end < size && data[end] == '\n') ++end;
    start = end;
  }
  // The closing entry lets RawLine use starts_[line] as the end of the last line too. The text
  // "ab", CR LF, "c" gives starts 0, 4, 5 and two lines; an empty text gives 0 alone and no lines.
  starts_.push_back(size);
  lineCount_ = static_cast<int>(starts_.size() - 1);
  // The lines holding tabs, found by one search through the whole text.
  const char* tab = size ? static_cast<const char*>(std::memchr(data, '\t', size)) : nullptr;
  while (tab) {
    const auto at = static_cast<std::uint64_t>(tab - data);
    const int line =
        static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin());
    const TPiece piece = Expand(RawLine(line));
    tabLines_.emplace_back(line, piece);
    longest_ = std::max<std::size_t>(longest_, piece.Length);
    // Resuming at the next line stores a line once however many tabs it holds, and keeps tabLines_
    // ascending for the search in LineText.
    const std::size_t next = starts_[static_cast<std::size_t>(line)];
    tab = next < size ? static_cast<const char*>(std::memchr(data + next, '\t', size - next))
                      : nullptr;
  }
}

std::string_view TDiffRows::RawLine(int line) const {
  std::size_t start = starts_[static_cast<std::size_t>(line - 1)];
  std::size_t end = starts_[static_cast<std::size_t>(line)];
  // A CR always ends its line, so the break is CR LF, LF or CR, and never part of the text.
  const char* const data = text_.data();
  if (end > start && data[end - 1] == '\n') --end;
  if (end > start && data[end - 1] == '\r') --end;
  return std::string_view(data + start, end - start);
}

// Returns an offset and a length instead of a view, because expanded_ may move when it grows.
TDiffRows::TPiece TDiffRows::Expand(std::string_view text) {
  TPiece piece{expanded_.size(), 0};
  expanded_ += ExpandTabs(text);
  piece.Length = expanded_.size() - piece.Offset;
  return piece;
}

// A failed read throws before TakeText, so the pane keeps its former rows.
void TDiffRows::LoadFile(const std::string& fileName) {
  std::optional<win::TLargeText> text = win::ReadLargeFileText(fileName);
  if (!text) {
    std::string message = "Can not read ";
    message += fileName;
    message += " - ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
  TakeText(std::move(*text));
}

// The view points into text_ or expanded_, so it must be used before the next load or SetRowText.
std::string_view TDiffRows::LineText(int row) const {
  if (!rowTexts_.empty()) {
    const auto replaced = rowTexts_.find(row);
    if (replaced != rowTexts_.end())
      return std::string_view(expanded_).substr(replaced->second.Offset, replaced->second.Length);
  }
  const int line = LineNumber(row);
  if (line == 0) return {};
  const std::string_view raw = RawLine(line);
  if (tabLines_.empty() || raw.find('\t') == std::string_view::npos) return raw;
  // Split stored an entry for each line with a tab, so the search lands exactly on this line.
  const auto tabbed =
      std::lower_bound(tabLines_.begin(), tabLines_.end(), line,
                       [](const auto& entry, int key) { return entry.first < key; });
  return std::string_view(expanded_).substr(tabbed->second.Offset, tabbed->second.Length);
}

void TDiffRows::SetRowText(int row, std::string_view text) {
  const TPiece piece = Expand(text);
  rowTexts_[row] = piece;
  longest_ = std::max<std::size_t>(longest_, piece.Length);
}

std::string TDiffRows::NumberPrefix(int row) const {
  const int line = LineNumber(row);
  if (line == 0) return " ";
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, line - 1 <= 99999 ? "%-5d" : "%-6d", line);
  return buffer;
}

std::string TDiffRows::RowText(int row) const {
  std::string text = NumberPrefix(row);
  text += LineText(row);
  return text;
}

void TDiffRows::SetKind(int row, TDiffLineKind kind) {
  // The table is made when a kind is first set, with one entry per row at that moment; row must
  // lie below Count().
  if (kinds_.empty()) kinds_.assign(static_cast<std::size_t>(Count()), lkSame);
  kinds_[static_cast<std::size_t>(row)] = kind;
}

int TDiffRows::FindRow(int lineNumber) const {
  if (lineNumber < 1 || lineNumber > lineCount_) return -1;
  if (rowLines_.empty()) return lineNumber - 1;
  if (lineRows_.empty()) {
    lineRows_.assign(static_cast<std::size_t>(lineCount_), -1);
    for (std::size_t row = 0; row < rowLines_.size(); ++row)
      if (rowLines_[row] > 0)
        lineRows_[static_cast<std::size_t>(rowLines_[row] - 1)] = static_cast<std::int32_t>(row);
  }
  return lineRows_[static_cast<std::size_t>(lineNumber - 1)];
}

std::string TDiffRows::ExpandTabs(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == '\t')
      result.append(2, ' ');
    else
      result += c;
  }
  return result;
}

}  // namespace qrv
