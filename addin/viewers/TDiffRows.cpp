#include "addin/viewers/TDiffRows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "addin/core/EQRVException.h"
#include "win/Files.h"

namespace qrv {

void TDiffRows::LoadText(std::string text) {
  text_ = std::move(text);
  expanded_.clear();
  rows_.clear();
  lineRows_.clear();
  const char* const data = text_.data();
  const std::size_t size = text_.size();
  rows_.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < size) {
    // The line ends at the first CR or LF: memchr finds LF fast, a CR before it is looked for in
    // the line only.
    const void* lf = std::memchr(data + start, '\n', size - start);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    if (const void* cr = std::memchr(data + start, '\r', end - start))
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    TRow row{start, static_cast<std::uint32_t>(end - start),
             static_cast<std::int32_t>(rows_.size() + 1), lkSame, false};
    if (std::memchr(data + start, '\t', end - start)) {
      row.Offset = expanded_.size();
      expanded_ += ExpandTabs(std::string_view(text_).substr(start, end - start));
      row.Length = static_cast<std::uint32_t>(expanded_.size() - row.Offset);
      row.Expanded = true;
    }
    rows_.push_back(row);
    if (end < size && data[end] == '\r') ++end;
    if (end < size && data[end] == '\n') ++end;
    start = end;
  }
  lineCount_ = static_cast<int>(rows_.size());
}

void TDiffRows::LoadFile(const std::string& fileName) {
  std::optional<std::string> text = win::ReadFileText(fileName);
  if (!text) {
    std::string message = "Can not read ";
    message += fileName;
    message += " - ";
    message += win::SysErrorMessage(win::GetLastError());
    throw EQRVException(message);
  }
  LoadText(std::move(*text));
}

std::string_view TDiffRows::LineText(int row) const {
  const TRow& r = rows_[static_cast<std::size_t>(row)];
  return std::string_view(r.Expanded ? expanded_ : text_).substr(r.Offset, r.Length);
}

void TDiffRows::SetRowText(int row, std::string_view text) {
  TRow& r = rows_[static_cast<std::size_t>(row)];
  r.Offset = expanded_.size();
  expanded_ += ExpandTabs(text);
  r.Length = static_cast<std::uint32_t>(expanded_.size() - r.Offset);
  r.Expanded = true;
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

int TDiffRows::FindRow(int lineNumber) const {
  if (lineNumber < 1 || lineNumber > lineCount_) return -1;
  if (lineRows_.empty()) return lineNumber - 1;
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
