#pragma once
// The merge window: the difference window over SourceSafe's version (left) and the user's own
// version (right), with a third pane below holding the merged file that SourceSafe wrote after a
// check-in met conflicting changes. Every line of a conflict block becomes a placeholder row; the
// user resolves a placeholder row by clicking the row of the same index in either upper pane (and
// may click again to change the choice). Closing asks whether to save the merged file.
//
// Merged rows are paired with upper rows by index alone: a conflict block of n SourceSafe lines and
// m local lines becomes max(n, m) placeholder rows, the rows the upper panes use for that place.

#include <memory>
#include <string>
#include <vector>

#include "addin/viewers/TFrmFileDiff.h"

namespace qrv {

class TFrmFileMerge : public TFrmFileDiff {
  RTL_DECLARE_CLASS(TFrmFileMerge)
 public:
  // Builds the difference window over the two files, then loads the merged file into the third
  // pane with its conflict blocks replaced by placeholder rows. A merged file that cannot be read
  // is reported and leaves the pane empty.
  TFrmFileMerge(vcl::TComponent* AOwner, const std::string& LeftFile, const std::string& RightFile,
                const std::string& MergedFile, const std::string& DiffOutput,
                const std::string& LeftTitle, const std::string& RightTitle);
  ~TFrmFileMerge() override;

  void RestorePlacement() override;
  void SavePlacement() override;
  void SelectLine(int Row) override;
  void CenterLine(int Row) override;
  // Double-clicking a pane opens no viewer in the merge window.
  void ViewFile(const std::string& FileName) override;
  const TDiffRows& RowsOf(const TQRVListBox* Pane) const override;
  TSyntaxLines* SyntaxOf(const TQRVListBox* Pane) const override;

  // Replaces every conflict block of the lines by placeholder lines (see the header comment). An
  // opening line without a closing line after it ends the replacement: that block and everything
  // after it stay as they are. Returns the number of blocks replaced.
  static int ReplaceConflictBlocks(std::vector<std::string>& Lines);
  // Whether the text holds a whole conflict block (an opening line and a closing line after it).
  static bool HoldsConflictBlocks(std::string_view Text);
  // Placeholder rows become unresolved conflict rows; the upper rows of the same index too.
  void MarkConflicts();
  // Row's text and kind; the merged pane's highlighter is made again over all its rows.
  void SetBaseRow(int Row, TDiffLineKind Kind, std::string_view Text);
  // The selected row of an upper pane, when it is a conflict row, becomes the merged row (a filler
  // gives an empty line).
  void TakeLine(TQRVListBox* Pane);
  // Writes the merged rows' text over BaseFileName, one line per row ending in LineBreak; raises
  // EQRVException when the file cannot be written.
  void SaveMerged();
  bool HasUnresolvedRows() const;

  vcl::TSplitter* SplitterV = nullptr;
  TQRVListBox* lbBaseFile = nullptr;
  std::string BaseFileName;
  std::string LineBreak = "\r\n";
  TDiffRows BaseRows;

  static constexpr const char* ConflictMarkerLine = "<<<<<<<<<<<<<<<>>>>>>>>>>>>>";
  static constexpr const char* UnresolvedLine =
      "//The conflict in this line is still not resolved!";
  static constexpr const char* ConflictOpening = "<<<<<<< SourceSafe version";
  static constexpr const char* ConflictSeparator = "======= ";
  static constexpr const char* ConflictClosing = ">>>>>>> Local version";

 private:
  void FormCloseQuery(bool& CanClose);
  // The hand cursor over a conflict row while no button and no modifier key is held.
  void CursorRule(TQRVListBox* Pane, vcl::TShiftState Shift, int X, int Y);
  void ChainUpperPane(TQRVListBox* Pane);

  std::unique_ptr<TSyntaxLines> baseSyntax_;
};

}  // namespace qrv
