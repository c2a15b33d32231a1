/*
 * Puts the Add and Close buttons and the check box on the inherited right panel, and passes the
 * files marked in the inherited list to OnAddFile, whether the user double-clicks the list or
 * presses Add.
 */
#include "addin/sourcesafe/TFrmOtherFiles.h"

#include <memory>

#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmOtherFiles, TFrmTreeList)

TFrmOtherFiles::TFrmOtherFiles(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TFrmTreeList(AOwner, std::move(Database)) {
  SetName("FrmOtherFiles");
  SetCaption("Other Files");
  lbFileList->SetMultiSelect(true);
  lbFileList->OnDblClick = [this](rtl::TObject*) { AddClick(); };

  btnAdd = AddButton("btnAdd", "&Add", "Add the selected file to the dialog", 0);
  btnAdd->SetDefault(true);
  btnAdd->OnClick = [this](rtl::TObject*) { AddClick(); };
  btnClose = AddButton("btnClose", "&Close", "", 1);
  btnClose->SetCancel(true);
  btnClose->OnClick = [this](rtl::TObject*) { Close(); };

  chkbAlways = new vcl::TCheckBox(this);
  chkbAlways->SetName("chkbAlways");
  chkbAlways->SetParent(pnlRight);
  chkbAlways->SetCaption("Always a&dd this file");
  chkbAlways->SetHint("The selected file will be automatically added to this project from now on");
  // The check box's caption needs a wider column than the buttons.
  pnlRight->SetWidth(136);
  // Row 2 of the grid AddButton uses, 31 pixels a row, with 4 pixels more as a gap: 8 + 62 + 4 =
  // 74.
  chkbAlways->SetBounds(8, 8 + 2 * 31 + 4, 126, 17);
  chkbAlways->SetTabOrder(2);
  AfterConstruction();
}

void TFrmOtherFiles::DoClose(vcl::TCloseAction& Action) {
  // Set before the base call, so that TFrmTreeList::DoClose already receives hiding as the action.
  Action = vcl::caHide;
  TFrmTreeList::DoClose(Action);
}

void TFrmOtherFiles::AddClick() {
  // Without a project selected in the tree, or without a handler, nothing is added.
  if (!tvProjects->Selected() || !OnAddFile) return;
  for (int i = 0; i < lbFileList->Count(); ++i) {
    if (!lbFileList->Selected(i)) continue;
    std::unique_ptr<TQRVItem> item = QRVFactory()->CreateItemFromVCSPath(FilePath(i), Database());
    OnAddFile(*item, chkbAlways->Checked());
  }
}

}  // namespace qrv
