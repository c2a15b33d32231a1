#pragma once
// Reading SS.EXE's difference output into two panes. The output has two header lines, then one
// entry per differing line: its number, blanks, a keyword with a colon, and the line. "Change" and
// "Del" count lines of the left file, "Ins" lines of the right one; any other line (the new text
// of a change, blank lines) is skipped by its shape.
//
// Applying the entries makes the panes stand row beside row: a deleted line gets a filler in the
// right pane, an inserted one a filler in the left pane. The layout does not depend on the order
// of the entries, and reading costs time linear in the number of rows and entries.

#include <string>
#include <string_view>

#include "addin/viewers/TDiffRows.h"

namespace qrv {

// The three words as the window keeps them: lower-cased, with the colon ("change:").
struct TDiffKeywords {
  std::string Change;
  std::string Insert;
  std::string Delete;
  // From the words as the settings give them ("Change:"); a missing colon is added.
  static TDiffKeywords Make(std::string_view change, std::string_view insert,
                            std::string_view remove);
};

struct TDiffEntry {
  int Line = -1;                // -1: the line does not begin with a whole number
  TDiffLineKind Kind = lkSame;  // lkChanged, lkInserted, lkDeleted; lkSame for any other keyword
};

// Splits one trimmed line of the output: the number before the first blank, the keyword from there
// up to and including the first colon.
TDiffEntry ParseDiffLine(std::string_view line, const TDiffKeywords& keywords);

// Applies the output's entries to the panes, which hold the two files' rows; returns the number of
// entries with a known keyword (DiffCount). An entry whose line no row shows is counted but
// changes nothing; Misfits, when given, receives the number of such entries (an output that does
// not belong to these files).
int ApplyDiffOutput(std::string_view output, const TDiffKeywords& keywords, TDiffRows& left,
                    TDiffRows& right, int* Misfits = nullptr);

}  // namespace qrv
