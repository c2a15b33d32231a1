/*
 * Turns the check-in dialog into one that takes new local files, with rows that show local paths.
 * OtherClick hands the names picked in the open dialog to AddLocalFiles, which makes an item of
 * each, drops those the operation refuses and passes the index of each accepted one to
 * ListAddedItem to be shown and ticked. The constructor relies on the base constructor having made
 * the controls it hides and presets.
 */
#include "addin/operations/TFrmFileListAdd.h"

#include "addin/core/Globals.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Paths.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmFileListAdd, TFrmFileListCheckin)

TFrmFileListAdd::TFrmFileListAdd(vcl::TComponent* AOwner, TQRVProject* Project)
    : TFrmFileListCheckin(AOwner, Project) {
  SetName("FrmFileListAdd");
  SetCaption("Add files to source control");
  btnDiff->SetVisible(false);
  // New files stay checked out unless the user clears the box.
  chkbKeepCheckedOut->SetChecked(true);
  opendOther = new vcl::TOpenDialog(this);
  opendOther->SetName("opendOther");
  opendOther->SetFilter(QRVGlobals()->FileFilter);
  opendOther->SetOptions({vcl::ofAllowMultiSelect, vcl::ofPathMustExist, vcl::ofFileMustExist,
                          vcl::ofHideReadOnly, vcl::ofNoChangeDir, vcl::ofEnableSizing});
}

std::string TFrmFileListAdd::GetDisplayText(TQRVItem& Item) {
  const std::string local = Item.GetLocalSpec();
  // Without a project folder there is nothing to be relative to, so the full local path is shown.
  if (!GetProject() || GetProject()->GetProjectPath().empty()) return local;
  return rtl::ExtractRelativePath(GetProject()->GetProjectPath(), local);
}

void TFrmFileListAdd::OtherClick() {
  if (!opendOther->Execute()) return;
  AddLocalFiles(*opendOther->Files());
}

void TFrmFileListAdd::AddLocalFiles(const rtl::TStrings& Files) {
  if (!GetList() || !GetOperation()) return;
  for (int i = 0; i < Files.Count(); ++i) {
    std::unique_ptr<TQRVItem> item = QRVFactory()->CreateItemFromFile(Files.Get(i), GetProject());
    // A refused item is destroyed with its unique_ptr, and the loop goes on to the next chosen
    // file.
    if (!GetOperation()->CanExecute(*item)) continue;
    ListAddedItem(GetList()->Add(std::move(item)));
  }
}

}  // namespace qrv
