/*
 * Turns a list of hunks into SourceSafe-style text, appended to the caller's string. Both public
 * writers forward to one template that needs nothing but indexing from its line lists, and a small
 * formatter keeps the columns of its entries. The 0-based hunk positions index those lists
 * unchecked, so hunks and lists must come from the same comparison.
 */
#include "ssdiff/DiffWriter.h"

#include <algorithm>
#include <charconv>

namespace ssdiff {

namespace {

// The size test must come first, since std::equal reads as many characters from b as a has. Bytes
// outside A to Z have to match exactly.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

void AppendHeader(std::string& out, std::string_view label, std::string_view name) {
  out += label;
  for (char c : name) out += (c == '\r' || c == '\n') ? ' ' : c;
  out += '\n';
}

// "     7     Del: text": the number right-aligned in six columns, the keyword right-aligned so
// that the texts of all entries start in one column.
class TEntryWriter {
 public:
  TEntryWriter(std::string& out, const TDiffKeywords& keywords) : out_(out) {
    // With the English words the longest is Change, so width_ is 6 + 1 = 7 and Del gets 7 - 3 - 1
    // = 3 blanks before it.
    width_ = std::max({keywords.Change.size(), keywords.Delete.size(), keywords.Insert.size(),
                       std::string_view("To").size()}) +
             1;
  }

  void Entry(std::size_t lineNumber, std::string_view keyword, std::string_view text) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, lineNumber);
    const auto length = static_cast<std::size_t>(end - digits);
    // A number of seven or more digits is written whole and pushes its entry to the right.
    if (length < 6) out_.append(6 - length, ' ');
    out_.append(digits, length);
    out_.append(2, ' ');
    Keyword(keyword, text);
  }

  // The new text of a change, on a line of its own that does not begin with a number.
  void Continuation(std::string_view text) {
    // Stands for the six number columns and two blanks of Entry, so both keywords end in the same
    // column.
    out_.append(8, ' ');
    Keyword("To", text);
  }

 private:
  void Keyword(std::string_view keyword, std::string_view text) {
    // The test also keeps the unsigned subtraction from wrapping.
    if (keyword.size() + 1 < width_) out_.append(width_ - keyword.size() - 1, ' ');
    out_ += keyword;
    out_ += ':';
    // An empty line's entry ends at the colon, with no trailing blank.
    if (!text.empty()) {
      out_ += ' ';
      out_ += text;
    }
    out_ += '\n';
  }

  std::string& out_;
  std::size_t width_;
};

template <class Lines>
void WriteDiff(std::string& out, std::string_view leftName, std::string_view rightName,
               const std::vector<TDiffHunk>& hunks, const Lines& left, const Lines& right,
               const TDiffKeywords& keywords) {
  AppendHeader(out, "Diffing: ", leftName);
  AppendHeader(out, "Against: ", rightName);
  if (hunks.empty()) return;
  out += '\n';
  TEntryWriter writer(out, keywords);
  for (const TDiffHunk& hunk : hunks) {
    // LeftStart 2, LeftCount 1, RightStart 2, RightCount 3 give Change 3, then Ins 4 and Ins 5. At
    // most one of the two surplus loops runs for a hunk.
    const std::size_t paired = std::min(hunk.LeftCount, hunk.RightCount);
    for (std::size_t k = 0; k < paired; ++k) {
      writer.Entry(hunk.LeftStart + k + 1, keywords.Change, left[hunk.LeftStart + k]);
      writer.Continuation(right[hunk.RightStart + k]);
    }
    for (std::size_t k = paired; k < hunk.LeftCount; ++k) {
      writer.Entry(hunk.LeftStart + k + 1, keywords.Delete, left[hunk.LeftStart + k]);
    }
    for (std::size_t k = paired; k < hunk.RightCount; ++k) {
      writer.Entry(hunk.RightStart + k + 1, keywords.Insert, right[hunk.RightStart + k]);
    }
  }
}

}  // namespace

std::optional<TDiffKeywords> DiffKeywordsForLanguage(std::string_view language) {
  if (SameWord(language, "English")) return TDiffKeywords{"Change", "Del", "Ins"};
  // The hex escape stops at the n; a following letter from a to f would be read as part of it.
  if (SameWord(language, "German")) return TDiffKeywords{"\xC4nderung", "Enf", "Einfg"};
  if (SameWord(language, "French")) return TDiffKeywords{"Modif", "Del", "Ins"};
  return std::nullopt;
}

std::size_t CountDiffEntries(const std::vector<TDiffHunk>& hunks) {
  std::size_t count = 0;
  // Two left and five right lines make two changes and three insertions, which is the larger
  // count, 5.
  for (const TDiffHunk& hunk : hunks) count += std::max(hunk.LeftCount, hunk.RightCount);
  return count;
}

void WriteSourceSafeDiff(std::string& out, std::string_view leftName, std::string_view rightName,
                         const std::vector<TDiffHunk>& hunks,
                         const std::vector<std::string_view>& left,
                         const std::vector<std::string_view>& right,
                         const TDiffKeywords& keywords) {
  WriteDiff(out, leftName, rightName, hunks, left, right, keywords);
}

void WriteSourceSafeDiff(std::string& out, std::string_view leftName, std::string_view rightName,
                         const std::vector<TDiffHunk>& hunks, const TTextLines& left,
                         const TTextLines& right, const TDiffKeywords& keywords) {
  WriteDiff(out, leftName, rightName, hunks, left, right, keywords);
}

}  // namespace ssdiff
