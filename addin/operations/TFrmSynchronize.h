#pragma once
// The synchronize dialog: one row per file that needs synchronizing, with its status and the
// action a synchronize takes for it, in a header list whose column widths the dialog remembers.
// Ticking a row ticks the rows of its associated files (a unit's form, say). Files checked in by
// the synchronize stay checked out. An empty list never opens the dialog: the user is told the
// project "is already synchronized" instead.

#include <string>
#include <vector>

#include "addin/operations/TFrmFileList.h"
#include "addin/operations/THQRVListbox.h"

namespace qrv {

class TQRVItem;

class TFrmSynchronize : public TFrmFileList {
  RTL_DECLARE_CLASS(TFrmSynchronize)
 public:
  explicit TFrmSynchronize(vcl::TComponent* AOwner = nullptr, TQRVProject* Project = nullptr);
  ~TFrmSynchronize() override;

  void UpdateStatus() override;
  // Each entry: its local path, its status and its action, Tab-separated.
  void FillList() override;
  void InvertChecks() override;
  void ExecuteAll() override;
  void ExecuteOne(int Row) override;
  void CheckAll(bool State) override;
  // As the base, and files checked in stay checked out.
  void SetFiles(TQRVItems* List, TQRVExecute* Operation) override;
  // Nothing: only CheckAll presets ticks here.
  void CheckItems(TQRVItems& List) override;
  // "Project is already synchronized"; never opens an empty dialog.
  bool ConfirmEmpty() override;

  // Ticks or clears the row and the rows of its associated files.
  void SetRowChecked(int Row, bool State);

  // The texts of a row's status and action cells.
  static std::string StatusText(TQRVItem& Item);
  static std::string ActionText(TQRVItem& Item);

  THQRVListbox* vlbFileList = nullptr;

  static constexpr int RowHeight = 16;

 protected:
  void RestorePlacement() override;
  void SavePlacement() override;
  void DoShow() override;
  bool RowChecked(int Row) override;
  int RowCount() override;
  void DeleteRow(int Row) override;
  void SelectRow(int Row) override;
  void RowDone(int Row) override;

 private:
  // The user's tick (mouse or space bar): the row whose tick changed since the last look.
  void TickChanged();
  void RememberTicks();
  std::vector<bool> ticks_;
};

}  // namespace qrv
