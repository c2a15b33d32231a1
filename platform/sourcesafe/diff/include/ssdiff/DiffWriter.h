#pragma once
// SourceSafe's difference output (the -Ds format of SS.EXE Diff), as the difference window reads
// it back: two header lines, then one entry per differing line:
//
//   Diffing: C:\Work\Old.pas
//   Against: C:\Work\New.pas
//
//        3  Change: old text of left line 3
//               To: its new text
//        7     Del: left line 7, missing on the right
//        9     Ins: right line 9, missing on the left
//
// An entry is a line number, blanks, a keyword with a colon and the line's text; continuation
// lines never begin with a number. Change and Del count lines of the left file, Ins lines of the
// right file. Within a hunk the changes come first (left line k beside right line k), then the
// surplus lines of the longer side, so that a reader that inserts a filler row opposite each Ins
// and Del, top to bottom, ends up with both files row beside row.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ssdiff/LineDiff.h"
#include "ssdiff/TextLines.h"

namespace ssdiff {

// The words SS.EXE prints for changed, deleted and inserted lines, without the colon.
struct TDiffKeywords {
  std::string Change = "Change";
  std::string Delete = "Del";
  std::string Insert = "Ins";
};

// The words of SourceSafe's languages "English", "German" and "French" (letter case does not
// matter); nullopt for any other name. The German word for a change is written in the Windows
// Latin-1 code page, as the add-in's language settings hold it.
std::optional<TDiffKeywords> DiffKeywordsForLanguage(std::string_view language);

// The number of entries the hunks give: one per changed, deleted or inserted line, a change
// counting once for the pair of lines.
std::size_t CountDiffEntries(const std::vector<TDiffHunk>& hunks);

// Appends the whole output to `out`. The names go into the header lines (line breaks in them
// become blanks, so there are always exactly two).
void WriteSourceSafeDiff(std::string& out, std::string_view leftName, std::string_view rightName,
                         const std::vector<TDiffHunk>& hunks,
                         const std::vector<std::string_view>& left,
                         const std::vector<std::string_view>& right,
                         const TDiffKeywords& keywords = {});
void WriteSourceSafeDiff(std::string& out, std::string_view leftName, std::string_view rightName,
                         const std::vector<TDiffHunk>& hunks, const TTextLines& left,
                         const TTextLines& right, const TDiffKeywords& keywords = {});

}  // namespace ssdiff
