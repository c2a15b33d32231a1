#pragma once
// The internal difference window: two files side by side, rows numbered and coloured by kind
// (the difference view's colours; unchanged rows and the number column in the IDE editor's
// colours), a colour legend in the status bar, search (Ctrl+F, F3; never wrapping round), Ctrl+C
// of the selected row with its number, and the file behind a pane opened in the text viewer
// (double click; the view button opens the left file when the right pane has the focus).
//
// The panes are virtual lists over the row model: a file of a million lines costs no widget or
// string per row.

#include <memory>
#include <string>

#include "addin/viewers/TDiffOutput.h"
#include "addin/viewers/TDiffRows.h"
#include "addin/viewers/TFrmCustomDiff.h"
#include "addin/viewers/TSyntaxLines.h"
#include "vcl/ImgList.h"

namespace qrv {

class TFrmFileDiff : public TFrmCustomDiff {
  RTL_DECLARE_CLASS(TFrmFileDiff)
 public:
  // Loads both files, reads SS.EXE's output (a failure to read it is reported, and the window
  // still opens), makes the highlighters and selects the first difference.
  TFrmFileDiff(vcl::TComponent* AOwner, const std::string& LeftFile, const std::string& RightFile,
               const std::string& DiffOutput, const std::string& LeftTitle,
               const std::string& RightTitle);
  ~TFrmFileDiff() override;

  void SelectLine(int Row) override;
  void NextDifference() override;
  void PrevDifference() override;
  // Moves both panes so that the row stands in the middle, and selects it.
  virtual void CenterLine(int Row);
  // Shows the file in the text viewer (the view commands).
  virtual void ViewFile(const std::string& FileName);

  // Reads the difference view's and the IDE editor's settings into the panes.
  void ReadSettings();
  // Searches the pane's rows (number prefix included, upper-cased) from Start down for Text; a
  // match is centred in both panes. Returns whether there was one.
  bool FindText(const std::string& Text, TQRVListBox* Pane, bool Repaint, int Start);
  // The keys of a pane: F3, Ctrl+F, Ctrl+C and Ctrl+X.
  void lbFileKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);

  // The rows and highlighter behind a pane (virtual: the merge window has a third pane).
  virtual const TDiffRows& RowsOf(const TQRVListBox* Pane) const {
    return Pane == lbLeftPane ? LeftRows : RightRows;
  }
  virtual TSyntaxLines* SyntaxOf(const TQRVListBox* Pane) const {
    return Pane == lbLeftPane ? leftSyntax_.get() : rightSyntax_.get();
  }
  int RowHeight() const { return lbLeftPane->ItemHeight(); }

  TDiffRows LeftRows, RightRows;
  std::string LeftFileName, RightFileName;
  std::string SearchText;  // upper-cased
  bool UseSyntax = true;
  vcl::TColor ChangeColor = vcl::clRed, InsertColor = vcl::clLime, DeleteColor = vcl::clAqua,
              ConflictColor = vcl::clGray;
  vcl::TColor TextBackground = vcl::clWindow, TextColor = vcl::clWindowText;
  // The rows around the difference blocks (see FindBlockBounds).
  int AfterFirstBlock = 0, BeforeLastBlock = -1;

  vcl::TSpeedButton* btnFind = nullptr;
  vcl::TSpeedButton* btnFindNext = nullptr;
  vcl::TSpeedButton* btnOptions = nullptr;
  vcl::TSpeedButton* btnViewFile = nullptr;
  vcl::TImageList* imgArrow = nullptr;

  // The number column shows numbers of up to seven digits whole.
  static constexpr const char* NumberColumnText = "1234567";

 protected:
  // For a derived window: Complete false leaves AfterConstruction (the placement restored under
  // the derived class) to the derived constructor.
  TFrmFileDiff(vcl::TComponent* AOwner, const std::string& LeftFile, const std::string& RightFile,
               const std::string& DiffOutput, const std::string& LeftTitle,
               const std::string& RightTitle, bool Complete);
  // Opens the options dialog on its difference page and reads the settings again after OK.
  virtual void ShowDifferenceOptions();
  // The pane's rows from the file; a file that cannot be read leaves it empty (reported).
  void LoadPane(const std::string& FileName, TDiffRows& Rows, TQRVListBox* Pane);
  void ApplyDiffOutput(const std::string& OutputFile);
  void FindBlockBounds();
  void UpdateButtons();
  void lbFileDrawItem(vcl::TWinControl* Control, int Index, const vcl::TRect& Rect,
                      vcl::TOwnerDrawState State);
  void StatusBarDrawPanel(vcl::TStatusPanel* Panel, const vcl::TRect& Rect);
  // Acts as if the key had been pressed in the active control (when that is a pane).
  void PressInActivePane(vcl::WORD Key, vcl::TShiftState Shift);

 private:
  void SetPaneExtents();

  std::unique_ptr<TSyntaxLines> leftSyntax_, rightSyntax_;
};

}  // namespace qrv
