#pragma once
// The difference window's reading of SS.EXE's output, rebuilt for the tests: both files are loaded
// into panes of numbered rows, then every entry of the output either colours a row pair or puts a
// filler row opposite a line that only one side has. CheckPanesAlign then tells whether the panes
// show what a reader of the window must see.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ssdiff/LineDiff.h"

namespace ssdiff::testing {

enum TDiffLineKind { lkDeleted = 0, lkChanged = 1, lkInserted = 2, lkSame = 3, lkConflict = 4 };

struct TPaneRow {
  std::string Text;  // "%-5d" line number, then the line with tabs as two blanks; " " for fillers
  TDiffLineKind Kind = lkSame;
};
using TPane = std::vector<TPaneRow>;

struct TDiffPanes {
  TPane Left, Right;
  int DiffCount = 0;
};

// The keywords as the window keeps them: with ":" appended, lower case.
struct TPaneKeywords {
  std::string Change = "change:";
  std::string Insert = "ins:";
  std::string Delete = "del:";
};

TPane LoadPane(std::string_view fileText);
int RowLineNumber(std::string_view rowText);
// The index of the row that shows line n, or -1.
int FindRow(int n, const TPane& rows);
// Applies the output to panes loaded with the two files and returns them.
TDiffPanes ApplyDiffOutput(std::string_view output, std::string_view leftText,
                           std::string_view rightText, const TPaneKeywords& keywords = {});

// Empty when the panes align: as many rows on each side; every line of each file once and in
// order; the same kind on both sides of a row; unchanged rows with lines that are equal under the
// options; changed rows with a line on each side that differ; inserted (deleted) rows with a
// filler on the left (right); DiffCount equal to the number of marked rows. Otherwise the first
// fault found, for the test's message.
std::string CheckPanesAlign(const TDiffPanes& panes, std::string_view leftText,
                            std::string_view rightText, const TDiffOptions& options);

// Edits the panes show: two for a changed row, one for an inserted or deleted row.
std::size_t PaneEditCount(const TDiffPanes& panes);

// The minimal number of inserted plus deleted lines between the two texts, by dynamic
// programming over the longest common subsequence (small inputs only).
std::size_t MinimalEditCount(std::string_view leftText, std::string_view rightText,
                             const TDiffOptions& options);

}  // namespace ssdiff::testing
