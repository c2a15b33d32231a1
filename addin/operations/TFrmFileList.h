#pragma once
// The base of the file list dialogs: the user ticks the files an operation works on, may open its
// advanced options, and runs it on every ticked file at once ("O&K", with the operation's log) or
// file by file while the dialog stays open ("A&pply": done rows turn grey, a failure asks whether
// to go on, and "Cancel" becomes "&Close", which then confirms the dialog).
//
// The command makes the dialog with its project, gives it a caption and perhaps an advanced panel,
// then SetFiles, then the preset ticks (CheckItems or CheckAll), and shows it modally. The file
// list, the project and the operation stay the command's; "O&K" deletes the unticked entries from
// the list before the run.

#include <memory>
#include <string>

#include "addin/forms/TQRVForm.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StatusBar.h"
#include "vcl/StdCtrls.h"

namespace qrv {

class TFlags;
class TFrmAdvanced;
class TQRVAssoc;
class TQRVExecute;
class TQRVItems;
class TQRVProject;

class TFrmFileList : public TQRVForm {
  RTL_DECLARE_CLASS(TFrmFileList)
 public:
  // Project: the project the command is about (not owned; may be nullptr).
  explicit TFrmFileList(vcl::TComponent* AOwner = nullptr, TQRVProject* Project = nullptr);
  ~TFrmFileList() override;

  // The advanced panel's flag set becomes the one in use.
  virtual void FlagsChanged();
  // The ticked count in the status bar, the run buttons and the select button.
  virtual void UpdateStatus() = 0;
  virtual void FillList() = 0;
  // True while the select button ticks every row ("Select &All"); kept in the button's tag.
  virtual bool GetSelectAllMode();
  virtual void SetSelectAllMode(bool Value);
  virtual void InvertChecks() = 0;
  // Runs the operation on the (already shortened) list, with the log.
  virtual void ExecuteAll() = 0;
  // Runs the operation's step for the row's entry.
  virtual void ExecuteOne(int Row) = 0;
  virtual void CheckAll(bool State) = 0;
  // Remembers the list and the operation (neither owned), takes the operation's flag set as the
  // one in use and fills the list.
  virtual void SetFiles(TQRVItems* List, TQRVExecute* Operation);
  // Ticks the rows of the items (with their associated files).
  virtual void CheckItems(TQRVItems& List) = 0;
  // Shows "Ad&vanced.." for the panel, which edits the flag set in use (the panel's owner must
  // be the dialog, which frees it; nothing for nullptr).
  virtual void SetAdvancedPanel(TFrmAdvanced* Panel);
  // Whether to open the dialog although no file qualifies.
  virtual bool ConfirmEmpty() = 0;

  // The buttons' actions, as the user's presses.
  void OKToAllClick();
  void ApplyClick();
  void SelectAllClick();
  void InvertSelectionClick();
  void AdvancedClick();

  TQRVProject* GetProject() const { return project_; }
  TQRVItems* GetList() const { return list_; }
  TQRVExecute* GetOperation() const { return operation_; }
  TFlags* GetFlagsInUse() const { return flags_; }
  TFrmAdvanced* GetAdvancedPanel() const { return advancedPanel_; }

  vcl::TPanel* pnlButtons = nullptr;
  vcl::TButton* btnOKToAll = nullptr;
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnSelectAll = nullptr;
  vcl::TButton* btnAdvanced = nullptr;
  vcl::TLabel* lblFiles = nullptr;
  vcl::TStatusBar* sbarStatus = nullptr;
  vcl::TGroupBox* gboxAdvanced = nullptr;
  vcl::TPopupMenu* popupFileList = nullptr;
  vcl::TMenuItem* popupSelectAll = nullptr;
  vcl::TMenuItem* popupInvertSelection = nullptr;

  static constexpr const char* SelectAllCaption = "Select &All";
  static constexpr const char* ClearAllCaption = "Clear &All";
  static constexpr const char* CloseCaption = "&Close";

 protected:
  // A button of the right-hand column, in its row (0 at the top).
  vcl::TButton* AddButton(const char* Name, const char* Caption, const char* Hint, int Row);
  // The advanced area never counts in the remembered size.
  void SavePlacement() override;
  void DoShow() override;
  // Puts the status bar under every other bottom-aligned control (a comment, the advanced area).
  void StatusBarToBottom();
  // The comment the operation runs with; none here.
  virtual std::string Comment() { return {}; }
  // The status text and the buttons for the ticked count out of the rows.
  void ShowCounts(int Ticked, int Rows);
  // Whether the row is ticked and still enabled (what "A&pply" works on).
  virtual bool RowChecked(int Row) = 0;
  virtual int RowCount() = 0;
  // Deletes the row (not its list entry).
  virtual void DeleteRow(int Row) = 0;
  // Selects the row, scrolls it into view and greys it out (done by "A&pply").
  virtual void SelectRow(int Row) = 0;
  virtual void RowDone(int Row) = 0;

  std::unique_ptr<TQRVAssoc> Assoc;

 private:
  TQRVProject* project_ = nullptr;
  TQRVItems* list_ = nullptr;
  TQRVExecute* operation_ = nullptr;
  TFlags* flags_ = nullptr;
  TFrmAdvanced* advancedPanel_ = nullptr;
};

// The status bar's text for a ticked count.
std::string SelectedFilesText(int Count);

}  // namespace qrv
