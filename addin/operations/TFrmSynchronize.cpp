/*
 * Lists files to synchronize in a header list, with path, status and action as Tab-separated cells
 * of one row text. FillList builds the rows and the execution hooks pass row numbers on to the
 * operation. Because the list reports that some tick changed but not which, ticks_ holds a copy of
 * the last known ticks, and TickChanged compares against it to find the row. Code that changes
 * rows or ticks must therefore end in RememberTicks, directly or through UpdateStatus.
 */
#include "addin/operations/TFrmSynchronize.h"

#include "addin/operations/TQRVExecute.h"
#include "addin/operations/TQRVExecuteSynchronize.h"
#include "addin/settings/TFlags.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVAssoc.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "rtl/StringList.h"
#include "rtl/Strings.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmSynchronize, TFrmFileList)

namespace {

// Goes into the flag set's KeepFlag, and has the same value as TFrmFileListCheckin::Keep.
constexpr int kKeepCheckedOut = 131072;

// The captioned columns and the window values that remember their widths.
struct TColumn {
  const char* Caption;
  int Width;
  // The key under which the width is saved; renaming it makes widths saved earlier go unread.
  const char* ValueName;
};
// "Status" is wider than the original's 120 pixels: "Not In Source Control" needs more in this
// platform's dialog font.
constexpr TColumn kColumns[] = {{"Name", 200, "SectionNameWidth"},
                                {"Status", 135, "SectionStatusWidth"},
                                {"Operation", 111, "SectionOperationWidth"}};

}  // namespace

TFrmSynchronize::TFrmSynchronize(vcl::TComponent* AOwner, TQRVProject* Project)
    : TFrmFileList(AOwner, Project) {
  SetName("FrmSynchronize");
  SetCaption("Synchronize");
  SetBounds(150, 120, 600, 330);
  vlbFileList = new THQRVListbox(this);
  vlbFileList->SetName("vlbFileList");
  vlbFileList->SetParent(this);
  vlbFileList->SetAlign(vcl::alClient);
  vlbFileList->SetHint(
      "List of files that need synchronization, their status and what action needed to "
      "synchronize them");
  vlbFileList->SetItemHeight(RowHeight);
  vlbFileList->SetSorted(false);
  vlbFileList->SetMultiSelect(false);
  vlbFileList->SetListPopupMenu(popupFileList);
  // Must match the separator FillList writes and the one SetRowChecked splits on.
  vlbFileList->SetDelimChar('\t');
  vlbFileList->SetLBStyle(hlbStandard);
  vcl::THeaderSections* sections = vlbFileList->Sections();
  for (const TColumn& column : kColumns) {
    vcl::THeaderSection* section = sections->Add();
    section->SetText(column.Caption);
    section->SetWidth(column.Width);
  }
  // Turning the boxes on puts a check column in front, so the three captioned sections move from
  // 0, 1, 2 to 1, 2, 3. RestorePlacement and SavePlacement count on that.
  vlbFileList->SetCheckBoxes(true);
  // The inner list covers most of the panel, so it needs the hint itself.
  vlbFileList->QRVListBox()->SetHint(vlbFileList->Hint());
  vlbFileList->OnClickCheck = [this](vcl::TObject*) { TickChanged(); };
  lblFiles->SetFocusControl(vlbFileList->QRVListBox());
}

TFrmSynchronize::~TFrmSynchronize() = default;

std::string TFrmSynchronize::StatusText(TQRVItem& Item) {
  // Source control is tested first: a file not held there gets this status whether or not it
  // exists on disk.
  if (!Item.IsInSourceControl()) return "Not In Source Control";
  return win::FileExists(Item.GetLocalSpec()) ? "Different" : "Not on local disk";
}

std::string TFrmSynchronize::ActionText(TQRVItem& Item) {
  // The choice is left to SyncActionOf, and this method just words it. Add leaves the switch and
  // shares the final return, which also gives the function a value on every path.
  switch (SyncActionOf(Item)) {
    case TSyncAction::CheckIn:
      return "Check In and keep";
    case TSyncAction::Get:
      return "Get Latest";
    case TSyncAction::Add:
      break;
  }
  return "Add";
}

void TFrmSynchronize::FillList() {
  rtl::TStrings* rows = vlbFileList->Items();
  rows->Clear();
  if (TQRVItems* list = GetList()) {
    for (int i = 0; i < list->Count(); ++i) {
      TQRVItem& item = *list->GetItem(i);
      std::string row = item.GetLocalSpec();
      row += '\t';
      row += StatusText(item);
      row += '\t';
      row += ActionText(item);
      rows->Add(row);
    }
  }
  // Sizes ticks_ to the new rows; a snapshot of the old list would make TickChanged pick the wrong
  // row.
  RememberTicks();
}

void TFrmSynchronize::SetFiles(TQRVItems* List, TQRVExecute* Operation) {
  TFrmFileList::SetFiles(List, Operation);
  // Set after the base has taken the operation, and there is no box in this dialog to change it.
  if (TFlags* flags = GetFlagsInUse()) flags->KeepFlag = kKeepCheckedOut;
}

void TFrmSynchronize::UpdateStatus() {
  const int ticked = vlbFileList->ChkCount();
  btnOKToAll->SetEnabled(ticked > 0);
  btnOK->SetEnabled(ticked > 0);
  // True while at least one row is unticked. With 3 of 5 ticked it is true, with 5 of 5 false, and
  // with an empty list false as well.
  SetSelectAllMode(ticked < vlbFileList->Count());
  RememberTicks();
}

void TFrmSynchronize::CheckAll(bool State) {
  for (int row = 0; row < vlbFileList->Count(); ++row) vlbFileList->SetChecked(row, State);
  // Without a new snapshot, the user's next click would seem to have changed several rows, and the
  // first of them would be taken for the clicked one.
  RememberTicks();
}

void TFrmSynchronize::InvertChecks() {
  for (int row = 0; row < vlbFileList->Count(); ++row)
    vlbFileList->SetChecked(row, !vlbFileList->Checked(row));
  RememberTicks();
}

void TFrmSynchronize::CheckItems(TQRVItems&) {}

void TFrmSynchronize::ExecuteAll() { GetOperation()->Execute(std::string(), GetFlagsInUse()); }

void TFrmSynchronize::ExecuteOne(int Row) {
  // ExecuteItem needs a flag set by reference, so the operation's own stands in when the dialog
  // has none.
  TFlags* flags = GetFlagsInUse() ? GetFlagsInUse() : GetOperation()->GetFlags();
  GetOperation()->ExecuteItem(Row, std::string(), *flags);
}

bool TFrmSynchronize::ConfirmEmpty() {
  ShowMessageBox("Project is already synchronized", vcl::MB_OK | vcl::MB_ICONINFORMATION);
  // False keeps the dialog closed: there is no question to ask, just the message above.
  return false;
}

void TFrmSynchronize::RememberTicks() {
  // Rebuilt from nothing each time, so its size follows the row count after additions and
  // deletions.
  ticks_.assign(vlbFileList->Count(), false);
  for (int row = 0; row < vlbFileList->Count(); ++row) ticks_[row] = vlbFileList->Checked(row);
}

void TFrmSynchronize::TickChanged() {
  // Finds the first row whose tick differs from the snapshot. With the snapshot off, on, off and
  // row 2 just ticked, rows 0 and 1 match and row 2 is passed to SetRowChecked. A row beyond the
  // snapshot's end counts as changed.
  for (int row = 0; row < vlbFileList->Count(); ++row) {
    const bool ticked = vlbFileList->Checked(row);
    if (row < static_cast<int>(ticks_.size()) && ticks_[row] == ticked) continue;
    SetRowChecked(row, ticked);
    // SetRowChecked has ticked the associated rows and taken a new snapshot through UpdateStatus,
    // so going on would compare against nothing old.
    return;
  }
  UpdateStatus();
}

void TFrmSynchronize::SetRowChecked(int Row, bool State) {
  vlbFileList->SetChecked(Row, State);
  if (Assoc->IsEnabled()) {
    // Associations are looked up by path, which is the first of the three cells. The stored row
    // text has no cell for the check box, so the path is column 0 here although its header section
    // is 1.
    const std::string path = THQRVListbox::CellText(vlbFileList->Items()->Get(Row), '\t', 0, 3);
    rtl::TStringList associated;
    Assoc->GetAssociatedFiles(path, associated);
    for (int a = 0; a < associated.Count(); ++a)
      for (int i = 0; i < vlbFileList->Count(); ++i)
        if (i != Row &&
            rtl::AnsiSameText(THQRVListbox::CellText(vlbFileList->Items()->Get(i), '\t', 0, 3),
                              associated.Get(a)))
          vlbFileList->SetChecked(i, State);
  }
  UpdateStatus();
}

bool TFrmSynchronize::RowChecked(int Row) {
  return vlbFileList->Checked(Row) && vlbFileList->QRVListBox()->ItemEnabled(Row);
}

int TFrmSynchronize::RowCount() { return vlbFileList->Count(); }

void TFrmSynchronize::DeleteRow(int Row) {
  vlbFileList->Items()->Delete(Row);
  // Later rows have moved up by one, so the old snapshot no longer lines up with them.
  RememberTicks();
}

void TFrmSynchronize::SelectRow(int Row) {
  TQRVListBox* list = vlbFileList->QRVListBox();
  list->SetItemIndex(Row);
  const vcl::TRect rect = list->ItemRect(Row);
  if (rect.Top < 0 || rect.Bottom > list->ClientHeight()) list->SetTopIndex(Row);
}

void TFrmSynchronize::RowDone(int Row) {
  // The row is kept, unticked and disabled, so later row numbers stay valid; RowChecked then
  // reports it as not ticked.
  vlbFileList->SetChecked(Row, false);
  vlbFileList->QRVListBox()->SetItemEnabled(Row, false);
  RememberTicks();
}

void TFrmSynchronize::DoShow() {
  TFrmFileList::DoShow();
  UpdateStatus();
}

void TFrmSynchronize::RestorePlacement() {
  TFrmFileList::RestorePlacement();
  vcl::THeaderSections* sections = vlbFileList->Sections();
  for (int i = 0; i < 3; ++i) {
    // Section 0 is the check column, so kColumns[0] belongs to section 1.
    vcl::THeaderSection* section = sections->Items(i + 1);
    section->SetWidth(
        WindowSettings->ReadFormInteger(*this, kColumns[i].ValueName, section->Width()));
  }
  // The restored widths need not add up to the list's width; the last column takes up the
  // difference.
  vlbFileList->AdjustLastSection();
}

void TFrmSynchronize::SavePlacement() {
  vcl::THeaderSections* sections = vlbFileList->Sections();
  for (int i = 0; i < 3; ++i)
    WindowSettings->WriteFormInteger(*this, kColumns[i].ValueName, sections->Items(i + 1)->Width());
  TFrmFileList::SavePlacement();
}

}  // namespace qrv
