/*
 * Shares SourceSafe files or whole projects into another project, either with the Share button or
 * by dragging onto the project tree. The button shares the current selection into the target
 * project set by the caller, whereas a drop shares what the drag object carries into the node
 * under the mouse. Both routes meet in ShareProject or ShareFiles, which ask for confirmation,
 * resolve the paths in the database and leave the actual call to ShareOne. An empty list of file
 * names means the project itself throughout, for the detail labels as well as for the sharing.
 */
#include "addin/viewers/TFrmShare.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/QRVViewerWindows.h"

#include <algorithm>

#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmShareConfirm.h"
#include "rtl/Exception.h"
#include "rtl/Strings.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"

namespace qrv {

RTL_DEFINE_CLASS(TShareObject, vcl::TDragObject)
RTL_DEFINE_CLASS(TFrmShare, TFrmTreeList)

namespace {

constexpr int kDetailsHeight = 44;
constexpr int kSpecLeft = 48;

// Places the label on pnlShareDetails rather than on the form, so that panel must be created
// first.
vcl::TLabel* MakeLabel(TFrmShare* form, const char* name, const char* caption, int left, int top) {
  auto* label = new vcl::TLabel(form);
  label->SetName(name);
  label->SetParent(form->pnlShareDetails);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

}  // namespace

TFrmShare::TFrmShare(vcl::TComponent* AOwner, ssapi::ComPtr<ssapi::IVSSDatabase> Database)
    : TFrmTreeList(AOwner, std::move(Database)) {
  SetName("FrmShare");
  SetCaption("Share Items");
  SetBounds(0, 0, 640, 420);

  pnlShareDetails = new vcl::TPanel(this);
  pnlShareDetails->SetName("pnlShareDetails");
  pnlShareDetails->SetParent(this);
  pnlShareDetails->SetCaption("");
  pnlShareDetails->SetBevelOuter(vcl::bvNone);
  // Starts directly above the status bar, so that bottom alignment stacks the panel over it and
  // not beneath it.
  pnlShareDetails->SetBounds(0, sbarStatus->Top() - kDetailsHeight, ClientWidth(), kDetailsHeight);
  pnlShareDetails->SetAlign(vcl::alBottom);
  lblShare = MakeLabel(this, "lblShare", "Share:", 8, 6);
  lblShareSpec = MakeLabel(this, "lblShareSpec", "", kSpecLeft, 6);
  lblShareSpec->SetHint("Name of file or project that will be shared");
  lblWith = MakeLabel(this, "lblWith", "With:", 8, 24);
  lblWithSpec = MakeLabel(this, "lblWithSpec", "", kSpecLeft, 24);
  lblWithSpec->SetHint("Name of project that the selected file will be shared into");
  // Auto-sizing is off because the width is an input here: the paths are shortened to fit it.
  for (vcl::TLabel* spec : {lblShareSpec, lblWithSpec}) {
    spec->SetAutoSize(false);
    spec->SetWidth(ClientWidth() - kSpecLeft - 8);
  }

  btnShare = AddButton("btnShare", "&Share", "Share the selected file or project", 0);
  btnShare->SetDefault(true);
  btnShare->OnClick = [this](rtl::TObject*) { ShareClick(); };
  btnCancel = AddButton("btnCancel", "Cancel", "", 1);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(vcl::mrCancel);
  btnView = AddButton("btnView", "&View", "View the selected file", 2);
  btnView->SetEnabled(false);
  btnView->OnClick = [this](rtl::TObject*) { ViewClick(); };

  lbFileList->SetMultiSelect(true);
  lbFileList->OnDblClick = [this](rtl::TObject*) { ViewClick(); };
  // The project tree and the file list are both drag sources and differ only in fromFiles,
  // captured by value for each, which decides whether the drag carries file names. Only the tree
  // accepts drops.
  for (vcl::TControl* source :
       {static_cast<vcl::TControl*>(tvProjects), static_cast<vcl::TControl*>(lbFileList)}) {
    source->SetDragMode(vcl::dmAutomatic);
    const bool fromFiles = source == lbFileList;
    source->OnStartDrag = [this, fromFiles](rtl::TObject*, vcl::TDragObject*& Object) {
      StartDrag(fromFiles, Object);
    };
    // The class library does not free a drag object it was handed: it goes when the drag ends.
    source->OnEndDrag = [this](rtl::TObject*, rtl::TObject*, int, int) { drag_.reset(); };
  }
  tvProjects->OnDragOver = [this](rtl::TObject*, rtl::TObject* Source, int X, int Y,
                                  vcl::TDragState,
                                  bool& Accept) { TreeDragOver(Source, X, Y, Accept); };
  tvProjects->OnDragDrop = [this](rtl::TObject*, rtl::TObject* Source, int X, int Y) {
    TreeDragDrop(Source, X, Y);
  };

  AfterConstruction();
}

TFrmShare::~TFrmShare() = default;

void TFrmShare::Resized(int WidthChange, int HeightChange) {
  TFrmTreeList::Resized(WidthChange, HeightChange);
  // A resize can arrive while the constructor is still running, before the labels exist.
  if (!lblShareSpec) return;
  // The width is held at zero or more for a very narrow window. UpdateDetails then shortens the
  // paths again, as the captions were cut for the old width.
  for (vcl::TLabel* spec : {lblShareSpec, lblWithSpec})
    spec->SetWidth(std::max(0, ClientWidth() - kSpecLeft - 8));
  UpdateDetails();
}

// Keeps only the pointer, so the project must stay alive while the dialog uses it.
void TFrmShare::SetTargetProject(TQRVProject* Project) {
  target_ = Project;
  UpdateDetails();
}

// Empty when there is no target or it has no SourceSafe project; ShareClick does nothing in that
// case.
std::string TFrmShare::TargetPath() const {
  if (!target_) return {};
  ssapi::ComPtr<ssapi::IVSSItem> project = target_->GetVSSProject();
  return project ? StripDollar(project->Spec()) : std::string();
}

void TFrmShare::SelectionChanged() {
  TFrmTreeList::SelectionChanged();
  UpdateDetails();
}

void TFrmShare::FileClicked() { UpdateDetails(); }

std::vector<std::string> TFrmShare::SelectedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < lbFileList->Count(); ++i)
    if (lbFileList->Selected(i)) names.push_back(lbFileList->Items()->Get(i));
  return names;
}

// Shows the project path, the path with one file name, or a count such as "3 Files from " followed
// by the path. Path and name are joined directly, so Path has to end with its separator. The count
// form gives the path 50 pixels less to make room for the words before it.
void TFrmShare::ShowShareSpec(const std::string& Path, const std::vector<std::string>& Names) {
  vcl::TBitmap measure;
  vcl::TCanvas& canvas = *measure.Canvas();
  canvas.Font()->Assign(lblShareSpec->Font());
  const int width = lblShareSpec->Width();
  std::string text;
  if (Names.empty()) {
    text = ShortenVSSPathToWidth(Path, canvas, width);
  } else if (Names.size() == 1) {
    text = ShortenVSSPathToWidth(Path + Names.front(), canvas, width);
  } else {
    text = std::to_string(Names.size());
    text += " Files from ";
    text += ShortenVSSPathToWidth(Path, canvas, width - 50);
  }
  lblShareSpec->SetCaption(text);
}

void TFrmShare::ShowWithSpec(const std::string& Path) {
  vcl::TBitmap measure;
  measure.Canvas()->Font()->Assign(lblWithSpec->Font());
  lblWithSpec->SetCaption(ShortenVSSPathToWidth(Path, *measure.Canvas(), lblWithSpec->Width()));
}

void TFrmShare::UpdateDetails() {
  // btnView is created after the detail labels, so once it exists they do too. Calls that come
  // earlier, or without a target or a selected project, leave the display alone.
  if (!btnView || !target_ || !tvProjects->Selected()) return;
  const std::vector<std::string> names = SelectedNames();
  btnView->SetEnabled(names.size() == 1);
  ShowShareSpec(NodePath(tvProjects->Selected()), names);
  ShowWithSpec(TargetPath());
}

// Serves the View button and a double click in the file list. The double click does not depend on
// the button being enabled, so the check for exactly one file is repeated here.
void TFrmShare::ViewClick() {
  const std::vector<std::string> names = SelectedNames();
  if (names.size() != 1 || !tvProjects->Selected()) return;
  std::unique_ptr<TQRVItem> item = QRVFactory()->CreateItemFromVCSPath(
      NodePath(tvProjects->Selected()) + names.front(), Database());
  item->ViewVCSVersion();
}

void TFrmShare::ShareClick() {
  vcl::TTreeNode* node = tvProjects->Selected();
  const std::string target = TargetPath();
  if (!node || target.empty()) return;
  TWaitCursor wait;
  const std::vector<std::string> names = SelectedNames();
  // With no file selected, the selected project itself is shared.
  if (names.empty())
    ShareProject(NodePath(node), target);
  else
    ShareFiles(NodePath(node), names, target);
}

// drag_ keeps ownership and Object only borrows the pointer, so the object has to live until
// OnEndDrag resets drag_. A drag from the tree leaves FileNames empty, which the drop reads as
// sharing the project.
void TFrmShare::StartDrag(bool FromFileList, vcl::TDragObject*& Object) {
  drag_ = std::make_unique<TShareObject>(NodePath(tvProjects->Selected()));
  if (FromFileList) drag_->FileNames = SelectedNames();
  Object = drag_.get();
}

void TFrmShare::TreeDragOver(rtl::TObject* Source, int X, int Y, bool& Accept) {
  Accept = false;
  // Near the upper or lower edge the tree scrolls by one line for each call, whether or not the
  // drop would be accepted. Scrolling comes before GetNodeAt so that the node found is the one now
  // under the mouse.
  if (Y < ScrollUpZone)
    tvProjects->Perform(vcl::WM_VSCROLL, vcl::SB_LINEUP);
  else if (Y > tvProjects->ClientHeight() - ScrollDownZone)
    tvProjects->Perform(vcl::WM_VSCROLL, vcl::SB_LINEDOWN);
  auto* share = dynamic_cast<TShareObject*>(Source);
  vcl::TTreeNode* node = tvProjects->GetNodeAt(X, Y);
  if (!share || !node) return;
  const std::string path = NodePath(node);
  // Sharing a project, or files from it, into that same project is refused; the comparison ignores
  // case.
  if (rtl::AnsiSameText(path, share->SourcePath)) return;
  Accept = true;
  // While dragging, the labels preview the pending drop instead of the caller's target.
  ShowWithSpec(path);
  ShowShareSpec(share->SourcePath, share->FileNames);
}

// The target is the node under the mouse, not the project from SetTargetProject. The selection
// moves there only when the share reports success, while the node is refreshed in either case.
void TFrmShare::TreeDragDrop(rtl::TObject* Source, int X, int Y) {
  auto* share = dynamic_cast<TShareObject*>(Source);
  vcl::TTreeNode* node = tvProjects->GetNodeAt(X, Y);
  if (!share || !node) return;
  const std::string target = NodePath(node);
  const bool shared = share->FileNames.empty()
                          ? ShareProject(share->SourcePath, target)
                          : ShareFiles(share->SourcePath, share->FileNames, target);
  if (shared) tvProjects->SetSelected(node);
  RefreshProjectNode(node);
}

bool TFrmShare::ShareProject(const std::string& Source, const std::string& Target) {
  std::string question = "Do you want to share ";
  question += Source;
  question += " with ";
  question += Target;
  question += " ?";
  // Offered as the initial choice; ConfirmShare receives it by reference and can change it, and
  // the result decides the flag that ShareOne reads from shareFlags_.
  bool recurse = true;
  if (ConfirmShare(question, recurse) != vcl::mrYes) return false;
  shareFlags_ = recurse ? ssapi::VSSFLAG_RECURSYES : ssapi::VSSFLAG_RECURSNO;
  TWaitCursor wait;
  // Stripping before adding the "$" keeps a path that already has one from getting two.
  ssapi::ComPtr<ssapi::IVSSItem> source = Database()->VSSItem("$" + StripDollar(Source), false);
  ssapi::ComPtr<ssapi::IVSSItem> target = Database()->VSSItem("$" + StripDollar(Target), false);
  return ShareOne(*source, *target);
}

// Asks once for the whole batch, then shares file by file. The recurse value exists only because
// ConfirmShare needs it; files are shared with VSSFLAG_RECURSNO regardless.
bool TFrmShare::ShareFiles(const std::string& Folder, const std::vector<std::string>& Names,
                           const std::string& Target) {
  if (Names.empty()) return false;
  std::string question;
  if (Names.size() == 1) {
    question = "Do you want to share ";
    question += Folder;
    question += Names.front();
    question += " with ";
  } else {
    question = "Do you want to share the ";
    question += std::to_string(Names.size());
    question += " selected files with ";
  }
  question += Target;
  question += " ?";
  bool recurse = false;
  if (ConfirmShare(question, recurse) != vcl::mrYes) return false;
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSItem> target = Database()->VSSItem("$" + StripDollar(Target), false);
  bool shared = false;
  for (const std::string& name : Names) {
    ssapi::ComPtr<ssapi::IVSSItem> item =
        Database()->VSSItem("$" + StripDollar(AddTrailingSlash(Folder) + name), false);
    shareFlags_ = ssapi::VSSFLAG_RECURSNO;
    // True can also mean that a failure was skipped. If the second of three files fails and the
    // user answers Yes, the third is still tried and the result can be true; after No the loop
    // ends with false, and the first file remains shared.
    shared = ShareOne(*item, *target);
    if (!shared) break;
  }
  return shared;
}

// Returns whether to go on, not whether the share worked: after an error the answer to "Continue?"
// becomes the result. The recursion choice comes from shareFlags_, which callers must set
// beforehand.
bool TFrmShare::ShareOne(ssapi::IVSSItem& Item, ssapi::IVSSItem& Target) {
  try {
    Target.Share(ssapi::ComPtr<ssapi::IVSSItem>(&Item), "", shareFlags_);
    return true;
  } catch (const rtl::Exception& e) {
    std::string question = "Error Sharing ";
    question += StripDollar(Item.Spec());
    question += " with ";
    question += StripDollar(Target.Spec());
    question += " ";
    question += e.Message();
    question += "\r\n";
    question += "Continue?";
    return ShowMessageBox(question, vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
  }
}

// The target is set before the modal loop starts, because the details and the Share button depend
// on it. The form pointer releases the dialog when the function ends.
void ShowShareWindow(ssapi::ComPtr<ssapi::IVSSDatabase> database, TQRVProject* project) {
  TFormPtr<TFrmShare> dialog = QRVFormFactory()->CreateFrmShare(std::move(database));
  dialog->SetTargetProject(project);
  dialog->ShowModal();
}

}  // namespace qrv
