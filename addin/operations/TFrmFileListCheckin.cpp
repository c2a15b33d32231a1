/*
 * Adds a keep-checked-out box and a difference button to the comment dialog. The box state is
 * written to the KeepFlag of the flag set in use, both on a click and whenever SetFiles brings in
 * an operation, so execution reads it from the flags and not from the box.
 */
#include "addin/operations/TFrmFileListCheckin.h"

#include "addin/settings/TFlags.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmFileListCheckin, TFrmFileListComment)

TFrmFileListCheckin::TFrmFileListCheckin(vcl::TComponent* AOwner, TQRVProject* Project)
    : TFrmFileListComment(AOwner, Project) {
  SetName("FrmFileListCheckin");
  SetCaption("Check In");
  chkbKeepCheckedOut = new vcl::TCheckBox(this);
  chkbKeepCheckedOut->SetName("chkbKeepCheckedOut");
  chkbKeepCheckedOut->SetParent(pnlComment);
  chkbKeepCheckedOut->SetCaption("&Keep checked out");
  chkbKeepCheckedOut->SetHint("Check in the selected files, but keeps them checked out");
  chkbKeepCheckedOut->SetHeight(20);
  chkbKeepCheckedOut->SetAlign(vcl::alTop);
  chkbKeepCheckedOut->SetTop(0);
  chkbKeepCheckedOut->SetTabOrder(0);
  chkbKeepCheckedOut->OnClick = [this](rtl::TObject*) { KeepClick(); };
  // The panel grows by the height of the box, so the comment memo keeps its size.
  pnlComment->SetHeight(pnlComment->Height() + 20);
  lblComment->SetTop(20);

  btnDiff = AddButton("btnDiff", "Show &Diff..",
                      "Shows difference between the selected file and it's local file (Only files "
                      "that appear in bold are different)",
                      6);
  btnDiff->OnClick = [this](rtl::TObject*) { DiffClick(); };
}

void TFrmFileListCheckin::SetFiles(TQRVItems* List, TQRVExecute* Operation) {
  TFrmFileListComment::SetFiles(List, Operation);
  // Runs after the base has taken the operation, so a box ticked in a constructor reaches the
  // flags without a click.
  KeepClick();
}

void TFrmFileListCheckin::KeepClick() {
  // Without a flag set the click changes nothing but the box.
  if (TFlags* flags = GetFlagsInUse())
    flags->KeepFlag = chkbKeepCheckedOut->Checked() ? Keep : DontKeep;
}

void TFrmFileListCheckin::DiffClick() {
  const int row = vlbFileList->ItemIndex();
  // The row number is used as an index into the file list, so it is checked against the list's
  // count too.
  if (row < 0 || !GetList() || row >= GetList()->Count()) return;
  GetList()->GetItem(row)->ShowDifferences();
}

}  // namespace qrv
