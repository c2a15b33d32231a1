/*
 * Turns the project selected in the tree into a local copy. Selecting a node fills edLocalSpec
 * with that project's folder, and a selection together with a non-empty path enables btnOpen.
 * OpenClick then stores the typed path in the project, asks about sub-projects, builds and gets
 * the file list, and writes the folder associations before closing with mrOk.
 */
#include "addin/sourcesafe/TFrmOpenFromSS.h"

#include <memory>

#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/TQRVTreeFiles.h"
#include "rtl/Exception.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmOpenFromSS, TFrmTree)

TFrmOpenFromSS::TFrmOpenFromSS(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TFrmTree(AOwner, std::move(Database)) {
  SetName("FrmOpenFromSS");
  SetCaption("Open from Source Control");

  pnlLocal = new vcl::TPanel(this);
  pnlLocal->SetName("pnlLocal");
  pnlLocal->SetParent(pnlProjects);
  pnlLocal->SetCaption("");
  pnlLocal->SetBevelOuter(vcl::bvNone);
  pnlLocal->SetBounds(0, 1000, 300, 46);
  pnlLocal->SetAlign(vcl::alBottom);
  pnlLocal->SetTabOrder(1);
  edLocalSpec = new vcl::TEdit(this);
  edLocalSpec->SetName("edLocalSpec");
  edLocalSpec->SetParent(pnlLocal);
  edLocalSpec->SetBounds(0, 22, 300, 21);
  edLocalSpec->SetHint("The selected project local path");
  edLocalSpec->OnChange = [this](rtl::TObject*) { UpdateOpen(); };
  lblLocalSpec = new vcl::TLabel(this);
  lblLocalSpec->SetName("lblLocalSpec");
  lblLocalSpec->SetParent(pnlLocal);
  lblLocalSpec->SetCaption("&Local Path:");
  lblLocalSpec->SetBounds(0, 5, 60, 13);
  lblLocalSpec->SetFocusControl(edLocalSpec);

  btnOpen = AddButton("btnOpen", "&Open", "Will get the selected project to your local drive", 0);
  btnOpen->SetDefault(true);
  btnOpen->SetEnabled(false);
  btnOpen->OnClick = [this](rtl::TObject*) { OpenClick(); };
  btnCancel = AddButton("btnCancel", "Cancel", "", 1);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);
  btnDataBase->SetVisible(true);
  AfterConstruction();
  Resized(0, 0);
}

void TFrmOpenFromSS::Resized(int, int) { edLocalSpec->SetWidth(tvProjects->Width()); }

void TFrmOpenFromSS::SelectionChanged() {
  TFrmTree::SelectionChanged();
  // edLocalSpec is null until the constructor has made it, so an earlier selection change stops
  // here instead of reaching missing controls.
  if (!edLocalSpec) return;
  if (vcl::TTreeNode* node = tvProjects->Selected())
    edLocalSpec->SetText(ShowLocalPath(NodePath(node)));
  UpdateOpen();
}

void TFrmOpenFromSS::UpdateOpen() {
  btnOpen->SetEnabled(tvProjects->Selected() && !edLocalSpec->Text().empty());
}

void TFrmOpenFromSS::OpenClick() {
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSItem> project;
  try {
    project = Database()->VSSItem("$" + NodePath(tvProjects->Selected()), false);
    // Stored before the file list is built, so that the get works with the folder the user typed.
    if (!edLocalSpec->Text().empty()) project->SetLocalSpec(edLocalSpec->Text());
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
    return;
  }
  // Cancel returns with the dialog still open, but the local path set above is already stored in
  // the project.
  const int answer =
      ShowMessageBox(SubProjectsQuestion, vcl::MB_YESNOCANCEL | vcl::MB_ICONQUESTION);
  if (answer == vcl::IDCANCEL) return;
  const bool subProjects = answer == vcl::IDYES;
  {
    // The project and its list live just for this block and are freed before the associations are
    // written.
    std::unique_ptr<TQRVProject> source = QRVFactory()->CreateProjectFromVCS(project, Database());
    std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
    QRVTreeFiles()->BuildProjectFiles(*source, subProjects, *list);
    QRVTreeFiles()->GetFiles(*list);
  }
  // Folders the get did not make stay missing: nothing is asked.
  TForceFolderAnswer noNewFolders{true, false};
  // For a single project a failing association leaves by exception before mrOk is set. With
  // sub-projects the same failure is swallowed, and the walk over the others goes on.
  if (!subProjects) {
    WriteFolderAssociation(*project, noNewFolders);
  } else {
    try {
      WriteFolderAssociation(*project, noNewFolders);
    } catch (const rtl::Exception&) {
      // One project's association failing does not stop the others'.
    }
    WriteSubFolderAssociations(*project, noNewFolders, true);
  }
  SetModalResult(vcl::mrOk);
}

}  // namespace qrv
