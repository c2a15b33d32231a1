#pragma once
// The file list dialogs whose list is a check list box: one row per file list entry, in the same
// order, bold when the file differs from SourceSafe; ticking a row ticks its associated files
// (a unit's form, say) with it; a selected row too long for the list shows its path shortened from
// the front, and its full text as a hint. "&Other.." (only with a project) opens the "Other Files"
// window, from which files not listed can be added; one added with "Always a&dd this file" is
// remembered with the project, so later all-files lists bring it along.

#include <string>

#include "addin/operations/TFrmFileList.h"
#include "addin/operations/TQRVListBox.h"

namespace qrv {

class TFrmOtherFiles;
class TQRVItem;

class TFrmFileListBox : public TFrmFileList {
  RTL_DECLARE_CLASS(TFrmFileListBox)
 public:
  explicit TFrmFileListBox(vcl::TComponent* AOwner = nullptr, TQRVProject* Project = nullptr);
  ~TFrmFileListBox() override;

  void UpdateStatus() override;
  void FillList() override;
  void InvertChecks() override;
  void ExecuteAll() override;
  void ExecuteOne(int Row) override;
  void CheckAll(bool State) override;
  void CheckItems(TQRVItems& List) override;
  // "No files were found for this operation." and whether to open the dialog all the same.
  bool ConfirmEmpty() override;
  // The row's text: the SourceSafe path relative to the project's SourceSafe project, or the whole
  // SourceSafe path when it lies outside or there is no project.
  virtual std::string GetDisplayText(TQRVItem& Item);
  // The row of the item: an existing row with the same text (letter case aside), or a new one.
  virtual int AddRow(TQRVItem& Item);

  // Ticks or clears the row and, with associations on, the rows of its associated files.
  void SetRowChecked(int Row, bool State);
  // Whether the row's file differs from SourceSafe (drawn bold).
  bool RowDiffers(int Row) const;
  // "&Other..": the "Other Files" window, made on first use.
  virtual void OtherClick();
  // An item chosen in the "Other Files" window: remembered with the project when Always, then
  // listed, ticked and scrolled to the top.
  void AddOtherFile(TQRVItem& Item, bool Always);
  TFrmOtherFiles* GetOtherFiles() const { return otherFiles_.get(); }

  TQRVListBox* vlbFileList = nullptr;
  vcl::TButton* btnOther = nullptr;

  static constexpr int RowHeight = 16;
  // The hint shows for rows wider than the list less this, 20 pixels right of and 2 above the row.
  static constexpr int HintMargin = 32;
  static constexpr int HintShiftX = 20;
  static constexpr int HintRise = 2;

 protected:
  void DoShow() override;
  bool ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo) override;
  bool RowChecked(int Row) override;
  int RowCount() override;
  void DeleteRow(int Row) override;
  void SelectRow(int Row) override;
  void RowDone(int Row) override;
  // Lists an item taken into the list (added to the file list already), ticks it and scrolls to
  // it.
  void ListAddedItem(int Index);

 private:
  void DrawRow(int Index, const vcl::TRect& Rect, vcl::TOwnerDrawState State);
  TFormPtr<TFrmOtherFiles> otherFiles_;
};

}  // namespace qrv
