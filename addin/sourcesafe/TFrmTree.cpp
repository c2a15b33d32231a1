/*
 * Shows the projects of a SourceSafe database as a folder tree that is read piece by piece, and
 * ties projects to local folders. ShowProject rebuilds the tree from a root and opens it at the
 * database's current project; after that, expanding a node reads the projects one level further
 * down. A node stores only its text, so NodePath rebuilds the project path from the chain of
 * parents whenever the database is asked. All methods share database_, which DataBaseClick
 * replaces before it rebuilds the tree.
 */
#include "addin/sourcesafe/TFrmTree.h"

#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegProject.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "rtl/Exception.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_CLASS(TFrmTree, TQRVForm)

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 8;

// A 16x16 folder, open (a lighter flap over the body) or closed.
void AddFolderImage(vcl::TImageList& Images, bool Open) {
  vcl::TBitmap image(16, 16);
  vcl::TCanvas* canvas = image.Canvas();
  canvas->Brush()->SetColor(vcl::clWhite);
  canvas->FillRect({0, 0, 16, 16});
  canvas->Pen()->SetColor(vcl::RGB(128, 96, 0));
  canvas->Brush()->SetColor(vcl::RGB(240, 200, 80));
  canvas->Polygon({{1, 3}, {6, 3}, {7, 4}, {14, 4}, {14, 13}, {1, 13}});
  if (Open) {
    canvas->Brush()->SetColor(vcl::RGB(255, 232, 150));
    canvas->Polygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}});
  }
  // White becomes the transparent colour, so the folder itself must be drawn without pure white.
  Images.AddMasked(&image, vcl::clWhite);
}

}  // namespace

TFrmTree::TFrmTree(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TQRVForm(AOwner), database_(std::move(Database)) {
  SetName("FrmTree");
  SetBorderStyle(vcl::bsSizeable);
  SetPosition(vcl::poScreenCenter);
  SetBounds(0, 0, 440, 380);

  imglFolders = new vcl::TImageList(this);
  imglFolders->SetName("imglFolders");
  // The closed folder goes in first and the open one second; ClosedFolderImage and
  // OpenFolderImage, which the nodes use as indexes, have to agree with this order.
  AddFolderImage(*imglFolders, false);
  AddFolderImage(*imglFolders, true);

  sbarStatus = new vcl::TStatusBar(this);
  sbarStatus->SetName("sbarStatus");
  sbarStatus->SetParent(this);
  sbarStatus->SetSimplePanel(true);
  sbarStatus->SetAlign(vcl::alBottom);

  pnlRight = new vcl::TPanel(this);
  pnlRight->SetName("pnlRight");
  pnlRight->SetParent(this);
  pnlRight->SetCaption("");
  pnlRight->SetBevelOuter(vcl::bvNone);
  pnlRight->SetBounds(1000, 0, kButtonWidth + 2 * kMargin, 100);
  pnlRight->SetAlign(vcl::alRight);

  pnlProjects = new vcl::TPanel(this);
  pnlProjects->SetName("pnlProjects");
  pnlProjects->SetParent(this);
  pnlProjects->SetCaption("");
  pnlProjects->SetBevelOuter(vcl::bvNone);
  pnlProjects->SetBorderWidth(kMargin / 2);
  pnlProjects->SetAlign(vcl::alClient);
  pnlProjects->SetTabOrder(0);

  lblProjects = new vcl::TLabel(this);
  lblProjects->SetName("lblProjects");
  lblProjects->SetParent(pnlProjects);
  lblProjects->SetCaption("&Projects:");
  lblProjects->SetAlign(vcl::alTop);

  tvProjects = new vcl::TTreeView(this);
  tvProjects->SetName("tvProjects");
  tvProjects->SetParent(pnlProjects);
  tvProjects->SetAlign(vcl::alClient);
  tvProjects->SetReadOnly(true);
  tvProjects->SetHideSelection(false);
  tvProjects->SetImages(imglFolders);
  tvProjects->OnExpanding = [this](rtl::TObject*, vcl::TTreeNode* Node, bool&) { Expanding(Node); };
  tvProjects->OnChange = [this](rtl::TObject*, vcl::TTreeNode*) { SelectionChanged(); };
  tvProjects->OnKeyDown = [this](rtl::TObject*, vcl::WORD& Key, vcl::TShiftState) {
    TreeKeyDown(Key);
  };
  lblProjects->SetFocusControl(tvProjects);

  // Takes row 3, which leaves rows 0 to 2 to other buttons, and stays hidden until other code
  // shows it.
  btnDataBase = AddButton("btnDataBase", "&Database..", "Change to another database", 3);
  btnDataBase->SetVisible(false);
  btnDataBase->OnClick = [this](rtl::TObject*) { DataBaseClick(); };
}

TFrmTree::~TFrmTree() = default;

// Places a button by its row on pnlRight, which must exist by then. Rows are 25 + 6 = 31 pixels
// apart, so row 3 starts at 8 + 3 * 31 = 101. The row is also the tab order, and the form owns the
// button.
vcl::TButton* TFrmTree::AddButton(const char* Name, const char* Caption, const char* Hint,
                                  int Row) {
  auto* button = new vcl::TButton(this);
  button->SetName(Name);
  button->SetParent(pnlRight);
  button->SetCaption(Caption);
  button->SetHint(Hint);
  button->SetBounds(kMargin, kMargin + Row * (kButtonHeight + 6), kButtonWidth, kButtonHeight);
  button->SetTabOrder(Row);
  return button;
}

void TFrmTree::Resize() {
  TQRVForm::Resize();
  const int width = ClientWidth();
  const int height = ClientHeight();
  // The first call only records the size, as there is no earlier one to compare with. Later calls
  // pass on the difference: a client width going from 440 to 500 gives 60.
  if (lastWidth_ != 0 || lastHeight_ != 0) Resized(width - lastWidth_, height - lastHeight_);
  lastWidth_ = width;
  lastHeight_ = height;
}

void TFrmTree::Resized(int, int) {}

std::string TFrmTree::GetStartProject() { return StripDollar(database_->CurrentProject()); }

// Climbs from the node to the root, putting each name in front. Under a root "/Work", node B
// inside A gives "B/", then "A/B/", then "/Work/A/B/". The result ends in a slash, and a null node
// gives an empty path.
std::string TFrmTree::NodePath(const vcl::TTreeNode* Node) const {
  std::string path;
  for (; Node; Node = Node->Parent())
    path = Node->Parent() ? Node->Text() + "/" + path : AddTrailingSlash(Node->Text()) + path;
  return path;
}

void TFrmTree::FillProjectNode(vcl::TTreeNode* Node) {
  // A node that has children is taken as read, which makes repeated calls cheap. A node without
  // subprojects is asked for again each time.
  if (!Node || Node->Count() > 0) return;
  ssapi::ComPtr<ssapi::IVSSItems> children;
  try {
    children = database_->VSSItem("$" + NodePath(Node), false)->Items(false);
  } catch (const rtl::Exception& e) {
    // The error is shown rather than passed on; the node stays empty, so a later call tries again.
    ShowError(e.Message());
    return;
  }
  const int count = children->Count();
  // SourceSafe collections count from 1, so the loop runs up to and including count.
  for (int i = 1; i <= count; ++i) {
    ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
    if (child->Type() != ssapi::VSSITEM_PROJECT) continue;
    vcl::TTreeNode* node = tvProjects->Items()->AddChild(Node, child->Name());
    node->SetImageIndex(ClosedFolderImage);
    node->SetSelectedIndex(OpenFolderImage);
  }
}

// Reads the children of each child, not of the node itself, whose children are already there. The
// tree view offers an expand button only for a node with children, so the level about to appear
// must be filled one step ahead.
void TFrmTree::Expanding(vcl::TTreeNode* Node) {
  TWaitCursor wait;
  for (int i = 0; i < Node->Count(); ++i) FillProjectNode(Node->Item(i));
}

void TFrmTree::RefreshProjectNode(vcl::TTreeNode* Node) {
  if (!Node) return;
  TWaitCursor wait;
  // Read before the children are deleted, since a node without children does not stay expanded.
  // Deleting them is also what makes FillProjectNode ask the database again.
  const bool expanded = Node->Expanded();
  Node->DeleteChildren();
  FillProjectNode(Node);
  if (expanded) Node->Expand(false);
}

void TFrmTree::TreeKeyDown(vcl::WORD& Key) {
  if (Key == vcl::VK_F5) RefreshProjectNode(tvProjects->Selected());
}

void TFrmTree::ShowProject(const std::string& Path) {
  if (!database_) return;
  std::string rootText;
  try {
    // The root is looked up before the tree is touched, so a path that fails leaves the old tree
    // standing. Path may come with or without its "$", and the root's text is the full path that
    // NodePath builds on.
    rootText = StripDollar(database_->VSSItem("$" + StripDollar(Path), false)->Spec());
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
    return;
  }
  TWaitCursor wait;
  vcl::TTreeNodes* nodes = tvProjects->Items();
  nodes->BeginUpdate();
  try {
    tvProjects->SetSelected(nullptr);
    nodes->Clear();
    vcl::TTreeNode* root = nodes->Add(nullptr, rootText);
    root->SetImageIndex(ClosedFolderImage);
    root->SetSelectedIndex(OpenFolderImage);
    FillProjectNode(root);
    vcl::TTreeNode* start = FindProjectNode(GetStartProject());
    if (!start) start = nodes->GetFirstNode();
    tvProjects->SetSelected(start);
    if (start) start->Expand(false);
  } catch (...) {
    // Both ways out must end the update, or the tree would stay frozen after an exception.
    nodes->EndUpdate();
    throw;
  }
  nodes->EndUpdate();
}

// Works down from the root by recursion, filling nodes on the way: "/A/B" first finds "/A", which
// first finds "/". If a name is not among the children, the parent reached is returned instead.
// The result is null only for an empty tree.
vcl::TTreeNode* TFrmTree::FindProjectNode(const std::string& Path) {
  vcl::TTreeNode* first = tvProjects->Items()->GetFirstNode();
  if (Path.empty() || Path == "/") return first;
  vcl::TTreeNode* parent = FindProjectNode(ExtractVSSParent(Path));
  if (!parent) return first;
  FillProjectNode(parent);
  const std::string name = ExtractVSSName(Path);
  for (int i = 0; i < parent->Count(); ++i)
    if (parent->Item(i)->Text() == name) return parent->Item(i);
  return parent;
}

void TFrmTree::DataBaseClick() {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  // A cancelled login or one that yields no database keeps the present database and tree.
  if (!QRVFactory()->CreateLogin()->LoginWithDialog(database) || !database) return;
  database_ = database;
  ShowProject("/");
}

std::string TFrmTree::ShowLocalPath(const std::string& VSSPath) {
  std::string path = VSSPath;
  // Paths from NodePath end in a slash, which is dropped here; the root "/" is kept whole.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  std::unique_ptr<TQRVItem> item = QRVFactory()->CreateItemFromVCSPath(path, database_);
  std::string local = item->GetLocalSpec();
  if (local.empty()) {
    // No working folder here or above: a project is offered the current folder, with the warning.
    try {
      ssapi::ComPtr<ssapi::IVSSItem> vssItem = item->GetVSSItem();
      if (vssItem && vssItem->Type() == ssapi::VSSITEM_PROJECT) local = win::GetCurrentDir();
    } catch (const rtl::Exception&) {
      // An item that cannot be looked up has no local path to offer.
    }
  }
  bool warn = false;
  if (!local.empty() && rtl::AnsiSameText(local, win::GetCurrentDir())) {
    std::string expected;
    try {
      if (ssapi::ComPtr<ssapi::IVSSItem> vssItem = item->GetVSSItem())
        if (ssapi::ComPtr<ssapi::IVSSItem> parent = vssItem->Parent())
          expected = rtl::IncludeTrailingBackslash(parent->LocalSpec()) + vssItem->Name();
    } catch (const rtl::Exception&) {
      // Without a parent's working folder the current folder is a guess.
    }
    warn = !rtl::AnsiSameText(local, expected);
  }
  sbarStatus->SetSimpleText(warn ? LocalPathWarning : "");
  return local;
}

void TFrmTree::WriteFolderAssociation(ssapi::IVSSItem& Project, TForceFolderAnswer& Answer) {
  const std::string folder = Project.LocalSpec();
  // Comes first, so that an exception here leaves no settings written for the folder.
  ForceLocalFolder(folder, Answer);
  // The settings belong to the name "Default" inside the folder: C:\Src\App gives
  // C:\Src\App\Default.
  std::unique_ptr<TRegProject> settings =
      QRVRegFactory()->CreateRegProject(rtl::IncludeTrailingBackslash(folder) + "Default");
  settings->SetDatabaseIni(database_->SrcSafeIni());
  settings->SetVSSPath(Project.Spec());
}

// Covers the projects below Project at every depth, but not Project itself. The same Answer object
// goes through the whole recursion.
void TFrmTree::WriteSubFolderAssociations(ssapi::IVSSItem& Project, TForceFolderAnswer& Answer,
                                          bool IgnoreErrors) {
  ssapi::ComPtr<ssapi::IVSSItems> children = Project.Items(false);
  const int count = children->Count();
  for (int i = 1; i <= count; ++i) {
    ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
    if (child->Type() != ssapi::VSSITEM_PROJECT) continue;
    try {
      WriteFolderAssociation(*child, Answer);
    } catch (const rtl::Exception&) {
      // IgnoreErrors covers only the writing of one folder; an error while listing children still
      // reaches the caller. After an ignored error the child's own subprojects are still visited.
      if (!IgnoreErrors) throw;
    }
    WriteSubFolderAssociations(*child, Answer, IgnoreErrors);
  }
}

}  // namespace qrv
