/*
 * Extends the project tree dialog with a name box, a path preview and the Create, OK and Cancel
 * buttons. The target path is the selected node's path followed by the name box's text: UpdateSpec
 * shows it, CreateClick makes it, and OkClick looks it up and ties the IDE project to it.
 * PrepareAddProject has to set Project first, since GetStartProject derives the starting node from
 * it. Nodes created here carry a marker that later lets OkClick set their working folder.
 */
#include "addin/sourcesafe/TFrmAddProject.h"

#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Exception.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Graphics.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmAddProject, TFrmTree)

namespace {

// Marks a node made by "&Create" in this dialog (the node's data).
int madeHere = 0;

}  // namespace

TFrmAddProject::TFrmAddProject(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TFrmTree(AOwner, std::move(Database)) {
  SetName("FrmAddProject");
  SetCaption("Add project to source control");

  pnlName = new vcl::TPanel(this);
  pnlName->SetName("pnlName");
  pnlName->SetParent(pnlProjects);
  pnlName->SetCaption("");
  pnlName->SetBevelOuter(vcl::bvNone);
  pnlName->SetBounds(0, 1000, 300, 56);
  pnlName->SetAlign(vcl::alBottom);
  pnlName->SetTabOrder(1);

  edProject = new vcl::TEdit(this);
  edProject->SetName("edProject");
  edProject->SetParent(pnlName);
  edProject->SetBounds(84, 8, 200, 21);
  edProject->SetHint("Name of the new project to create");
  edProject->OnChange = [this](rtl::TObject*) { UpdateSpec(); };
  lblProject = new vcl::TLabel(this);
  lblProject->SetName("lblProject");
  lblProject->SetParent(pnlName);
  lblProject->SetCaption("Project Name:");
  lblProject->SetBounds(0, 11, 80, 13);
  lblProject->SetFocusControl(edProject);

  lblSpec = new vcl::TLabel(this);
  lblSpec->SetName("lblSpec");
  lblSpec->SetParent(pnlName);
  lblSpec->SetAutoSize(false);
  lblSpec->SetBounds(0, 36, 284, 13);
  lblSpec->SetHint("Path that this project will be added to");

  btnOK = AddButton("btnOK", "OK", "Add the project to the selected path", 0);
  btnOK->SetDefault(true);
  // The button has no modal result of its own; OkClick sets it after a successful lookup, which is
  // what keeps the dialog open on an error.
  btnOK->OnClick = [this](rtl::TObject*) { OkClick(); };
  btnCancel = AddButton("btnCancel", "Cancel", "", 1);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);
  btnCreate =
      AddButton("btnCreate", "&Create", "Create a sub-project under the selected project", 2);
  btnCreate->SetEnabled(false);
  btnCreate->OnClick = [this](rtl::TObject*) { CreateClick(); };
  btnDataBase->SetVisible(true);
  AfterConstruction();
  // The size changes passed in are ignored; this call gives the name box and the preview their
  // first widths and text.
  Resized(0, 0);
}

std::string TFrmAddProject::ProjectFolder() const {
  return Project ? rtl::ExtractFilePath(Project->GetProjectPath()) : std::string();
}

std::string TFrmAddProject::GetStartProject() {
  if (!Project) return "/";
  try {
    const std::string base =
        rtl::IncludeTrailingBackslash(Database()->VSSItem("$/", false)->LocalSpec());
    // With a root working folder of "C:\Work\" and a project in "C:\Work\App\Lib\", the relative
    // part is "App\Lib\", so LocalToVSSPath receives "/App\Lib\".
    return LocalToVSSPath("/" + rtl::ExtractRelativePath(base, ProjectFolder()));
  } catch (const rtl::Exception&) {
    return "/";
  }
}

void TFrmAddProject::Resized(int, int) {
  edProject->SetWidth(tvProjects->Width() - edProject->Left());
  lblSpec->SetWidth(tvProjects->Width());
  UpdateSpec();
}

void TFrmAddProject::SelectionChanged() {
  TFrmTree::SelectionChanged();
  UpdateSpec();
}

void TFrmAddProject::UpdateSpec() {
  // The name box gets its change handler before lblSpec is created, so the handler must cope with
  // a null label.
  if (!lblSpec) return;
  vcl::TBitmap measure;
  measure.Canvas()->Font()->Assign(lblSpec->Font());
  lblSpec->SetCaption(ShortenVSSPathToWidth(NodePath(tvProjects->Selected()) + edProject->Text(),
                                            *measure.Canvas(), lblSpec->Width()));
  // Create needs a name, while OK accepts an empty box and then means the selected project itself.
  btnCreate->SetEnabled(!edProject->Text().empty());
}

void TFrmAddProject::CreateClick() {
  TWaitCursor wait;
  // No separator is added here, so NodePath has to supply the slash. Trailing slashes are then
  // stripped, but a lone "/" is kept as the root.
  std::string path = NodePath(tvProjects->Selected()) + edProject->Text();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  try {
    ForceVSSProject(*Database(), path);
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
    return;
  }
  // The refresh must come before the search, so that the new project can be found as a node and
  // marked.
  RefreshProjectNode(tvProjects->Selected());
  if (vcl::TTreeNode* node = FindProjectNode(path)) {
    tvProjects->SetSelected(node);
    node->SetData(&madeHere);
  }
  // The new project is now the selected node; a name left in the box would be appended to it a
  // second time.
  edProject->SetText("");
  SetActiveControl(edProject);
}

void TFrmAddProject::OkClick() {
  vcl::TTreeNode* node = tvProjects->Selected();
  ssapi::ComPtr<ssapi::IVSSItem> item;
  try {
    item = Database()->VSSItem("$" + NodePath(node) + edProject->Text(), false);
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
    return;
  }
  SetModalResult(vcl::mrOk);
  if (!Project) return;
  const std::string folder = rtl::ExcludeTrailingBackslash(ProjectFolder());
  // Only a project made in this dialog gets a new working folder; one that existed before keeps
  // its own. The comparison ignores case, so a difference in case alone writes nothing.
  if (node && node->Data() == &madeHere && !rtl::AnsiSameText(folder, item->LocalSpec()))
    item->SetLocalSpec(folder);
  AssociateProject(*Project, item, Database());
}

void PrepareAddProject(TFrmAddProject& Dialog, TQRVProject* Project) {
  Dialog.Project = Project;
  const std::string path = Project ? Project->GetProjectPath() : std::string();
  // First proposal, which stays if no start node is found or the lookup below fails:
  // "C:\Work\App.dpr" gives "App".
  Dialog.edProject->SetText(rtl::ChangeFileExt(rtl::ExtractFileName(path), ""));
  vcl::TTreeNode* node = Dialog.FindProjectNode(Dialog.GetStartProject());
  if (!node) {
    Dialog.tvProjects->SetSelected(Dialog.tvProjects->Items()->GetFirstNode());
    return;
  }
  Dialog.tvProjects->SetSelected(node);
  std::string name;
  try {
    const std::string working = rtl::IncludeTrailingBackslash(
        Dialog.Database()->VSSItem("$" + Dialog.NodePath(node), false)->LocalSpec());
    name = LocalToVSSPath(rtl::ExtractRelativePath(working, rtl::ExtractFilePath(path)));
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
    return;
  }
  // A colon shows that the path still has its drive, as happens when the project lies on another
  // drive than the working folder; the first proposal is used instead.
  if (name.find(':') != std::string::npos) name = Dialog.edProject->Text();
  if (!name.empty() && name.back() == '/') name.pop_back();
  Dialog.edProject->SetText(name);
}

}  // namespace qrv
