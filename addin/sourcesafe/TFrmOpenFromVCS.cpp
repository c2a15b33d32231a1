/*
 * Gets files picked from a source control project and hands them to the IDE. FileClicked follows
 * the list selection and sets the path, the project check and the Open button. OpenClick then goes
 * one of two ways: it gets the selected files in one batch and opens each in the editor, or passes
 * a lone project file to OpenProject, which gets the whole project and makes the IDE switch to it.
 */
#include "addin/sourcesafe/TFrmOpenFromVCS.h"

#include <memory>

#include "addin/core/Globals.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/TQRVTreeFiles.h"
#include "ota/ToolIntf.h"
#include "rtl/Exception.h"
#include "rtl/Paths.h"
#include "rtl/StringList.h"
#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmOpenFromVCS, TFrmTreeList)

namespace {

// Compares without regard to case and with the dot included: "App.DPR" gives ".dpr", which matches
// a list entry ".dpr" or ".DPR" but not "dpr".
bool IsProjectExtension(const std::string& FileName) {
  const std::string ext = rtl::AnsiLowerCase(rtl::ExtractFileExt(FileName));
  // A name without an extension is never a project, even if the comma list holds an empty entry.
  if (ext.empty()) return false;
  rtl::TStringList extensions;
  extensions.SetCommaText(QRVGlobals()->ProjectExtensions);
  for (int i = 0; i < extensions.Count(); ++i)
    if (rtl::AnsiLowerCase(extensions[i]) == ext) return true;
  return false;
}

}  // namespace

TFrmOpenFromVCS::TFrmOpenFromVCS(vcl::TComponent* AOwner,
                                 ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TFrmTreeList(AOwner, std::move(Database)) {
  SetName("FrmOpenFromVCS");
  SetCaption("Open From Source Control Database");
  lbFileList->SetMultiSelect(true);
  lbFileList->OnDblClick = [this](rtl::TObject*) { OpenClick(); };

  pnlLocal = new vcl::TPanel(this);
  pnlLocal->SetName("pnlLocal");
  pnlLocal->SetParent(this);
  pnlLocal->SetCaption("");
  pnlLocal->SetBevelOuter(vcl::bvNone);
  pnlLocal->SetBounds(0, 1000, 600, 36);
  pnlLocal->SetAlign(vcl::alBottom);
  pnlLocal->SetTabOrder(2);
  edLocalSpec = new vcl::TEdit(this);
  edLocalSpec->SetName("edLocalSpec");
  edLocalSpec->SetParent(pnlLocal);
  edLocalSpec->SetBounds(72, 8, 300, 21);
  edLocalSpec->SetHint("The selected project local path");
  lblLocalSpec = new vcl::TLabel(this);
  lblLocalSpec->SetName("lblLocalSpec");
  lblLocalSpec->SetParent(pnlLocal);
  lblLocalSpec->SetCaption("&Local Path:");
  lblLocalSpec->SetBounds(8, 11, 60, 13);
  lblLocalSpec->SetFocusControl(edLocalSpec);
  chkbOpenProject = new vcl::TCheckBox(this);
  chkbOpenProject->SetName("chkbOpenProject");
  chkbOpenProject->SetParent(pnlLocal);
  chkbOpenProject->SetCaption("Open as a project");
  chkbOpenProject->SetHint("Try to open this file as a project");
  chkbOpenProject->SetBounds(384, 10, 130, 17);
  // Disabled, so it displays the result of FileClicked's extension test; OpenClick reads it to
  // choose its way.
  chkbOpenProject->SetEnabled(false);

  btnOpen = AddButton("btnOpen", "&Open", "Get the selected file and open it in the editor", 0);
  btnOpen->SetDefault(true);
  btnOpen->SetEnabled(false);
  btnOpen->OnClick = [this](rtl::TObject*) { OpenClick(); };
  btnCancel = AddButton("btnCancel", "Cancel", "", 1);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);
  btnDataBase->SetVisible(true);
  AfterConstruction();
}

void TFrmOpenFromVCS::Resized(int WidthChange, int HeightChange) {
  TFrmTreeList::Resized(WidthChange, HeightChange);
  // The edit grows and the check box moves by the same amount, which keeps the gap between them:
  // 40 pixels more width turn 300 into 340 and a left of 384 into 424.
  edLocalSpec->SetWidth(edLocalSpec->Width() + WidthChange);
  chkbOpenProject->SetLeft(chkbOpenProject->Left() + WidthChange);
}

void TFrmOpenFromVCS::SelectionChanged() {
  // FileClicked runs after the base class has handled the new project, so path and button match it
  // even when no file has been clicked.
  TFrmTreeList::SelectionChanged();
  FileClicked();
}

void TFrmOpenFromVCS::FileClicked() {
  if (!edLocalSpec) return;
  // Stays -1 unless exactly one file is selected. With none or several, the path shown is the
  // project's folder and the check box keeps its last state, which is why OpenClick tests the
  // count as well.
  int file = -1;
  const int selected = lbFileList->SelCount();
  if (selected == 1)
    for (int i = 0; i < lbFileList->Count() && file < 0; ++i)
      if (lbFileList->Selected(i)) file = i;
  if (file >= 0) {
    edLocalSpec->SetText(ShowLocalPath(FilePath(file)));
    chkbOpenProject->SetChecked(IsProjectExtension(lbFileList->Items()->Get(file)));
  } else if (tvProjects->Selected()) {
    edLocalSpec->SetText(ShowLocalPath(NodePath(tvProjects->Selected())));
  }
  btnOpen->SetEnabled(selected > 0);
}

void TFrmOpenFromVCS::OpenClick() {
  const int selected = lbFileList->SelCount();
  // A double click gets here without passing the Open button, so the empty selection is tested
  // again.
  if (selected <= 0) return;
  if (selected == 1 && chkbOpenProject->Checked()) {
    for (int i = 0; i < lbFileList->Count(); ++i)
      if (lbFileList->Selected(i)) OpenProject(lbFileList->Items()->Get(i));
    SetModalResult(vcl::mrOk);
    return;
  }
  // The files are collected first and got in one call, before the IDE is asked to open the first
  // of them.
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  for (int i = 0; i < lbFileList->Count(); ++i)
    if (lbFileList->Selected(i))
      list->Add(QRVFactory()->CreateItemFromVCSPath(FilePath(i), Database()));
  QRVTreeFiles()->GetFiles(*list);
  ota::TIToolServices* ide = QRVGlobals()->ToolServices;
  for (int i = 0; i < list->Count(); ++i) {
    // Caught per file, so one that the IDE cannot open is reported and the rest still open.
    // Without an IDE the files are got but not opened.
    try {
      if (ide) ide->OpenFile(list->GetItem(i)->GetLocalSpec());
    } catch (const rtl::Exception& e) {
      ShowError(e.Message());
    }
  }
  SetModalResult(vcl::mrOk);
}

void TFrmOpenFromVCS::OpenProject(const std::string& FileName) {
  std::string name = FileName;
  if (rtl::AnsiLowerCase(rtl::ExtractFileExt(name)) == ".bpr")
    name = rtl::ChangeFileExt(name, ".cpp");
  // The file name is appended to this path as it is, so NodePath has to end with a separator.
  const std::string projectPath = NodePath(tvProjects->Selected());
  std::unique_ptr<TQRVItem> item =
      QRVFactory()->CreateItemFromVCSPath(projectPath + name, Database());
  ssapi::ComPtr<ssapi::IVSSItem> parent = Database()->VSSItem("$" + projectPath, false);
  WriteFolderAssociation(*parent, folderAnswer_);
  WriteSubFolderAssociations(*parent, folderAnswer_, false);

  std::unique_ptr<TQRVItems> file = QRVFactory()->CreateItems();
  // Read before std::move hands the item to the list and leaves the pointer null.
  const std::string local = item->GetLocalSpec();
  file->Add(std::move(item));
  // The project file is got by itself first, so that its local copy is there when CreateProject
  // receives the path and BuildProjectFiles lists what belongs to it.
  QRVTreeFiles()->GetFiles(*file);
  std::unique_ptr<TQRVProject> project = QRVFactory()->CreateProject(local);
  std::unique_ptr<TQRVItems> files = QRVFactory()->CreateItems();
  QRVTreeFiles()->BuildProjectFiles(*project, true, *files);
  QRVTreeFiles()->GetFiles(*files);

  if (ota::TIToolServices* ide = QRVGlobals()->ToolServices) {
    // The open project is closed after the gets are done, so an exception in them leaves the
    // user's current project open.
    ide->CloseProject();
    if (rtl::AnsiLowerCase(rtl::ExtractFileExt(local)) == ".bpg")
      ide->OpenFile(local);
    else
      ide->OpenProject(local);
  }
}

}  // namespace qrv
