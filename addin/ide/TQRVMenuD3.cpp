/*
 * Fills the IDE's own menu item with the add-in's commands and turns clicks into calls on the
 * command sets kept by the base class. Install finds the IDE's item, builds the items, adds the
 * File-menu item and applies the shortcuts, in that order, because later steps use pointers that
 * earlier ones store. Refresh updates the top level, while the sub-menus of file commands update
 * their own items as they open. Items made with FilesCommand look up the current project and file
 * at the click, not when the menu is built.
 */
#include "addin/ide/TQRVMenuD3.h"

#include "addin/core/Globals.h"
#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/operations/TQRVProjectCommands.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Paths.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVMenuD3, TQRVMenu)

namespace {

// No project counts as not controlled, so callers may pass the tracker's result without checking
// it.
bool IsControlled(TQRVProject* project) { return project && project->HasVSSProject(); }

// The project file's name without folder and extension; empty without a project file.
std::string ProjectName(TQRVProject* project) {
  // A path such as C:\Work\Demo.dpr gives "Demo". Refresh takes an empty result to mean that no
  // project is open.
  if (!project) return {};
  return rtl::ChangeFileExt(rtl::ExtractFileName(project->GetProjectPath()), "");
}

// The item's name in SourceSafe: the last part of its SourceSafe path.
std::string VSSName(const TQRVItem& item) {
  const std::string spec = item.GetSpec();
  // For "$/Demo/Main.pas" the last slash is at 6, so the name starts at 7: "Main.pas". Without a
  // slash, npos + 1 wraps round to 0 and the whole string is returned.
  return spec.substr(spec.find_last_of('/') + 1);
}

// "&" and the name: the name's first letter becomes the item's access key.
std::string Accelerated(const std::string& name) {
  std::string caption = "&";
  caption += name;
  return caption;
}

// An item for which SourceSafe gives no object counts as not deleted, so a null result does not by
// itself disable Remove or enable Add.
bool IsDeleted(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  return vssItem && vssItem->Deleted();
}

// A plain function, so that it can be handed to RefreshFileSubMenu as the test for Check In and
// Undo; Check Out uses its opposite.
bool CheckedOutToMe(TQRVItem& item) { return GetFileState(item) == TQRVFileState::CheckedOutMe; }

}  // namespace

TQRVMenuD3::TQRVMenuD3(TQRVActiveProjects* activeProjects, TQRVActiveFiles* activeFiles)
    : TQRVMenu(activeProjects, activeFiles) {}

TQRVMenuD3::~TQRVMenuD3() {
  // The handlers of these items call this object: the items go with it.
  for (vcl::TMenuItem* item : topItems_) delete item;
  // This item was inserted through the tool interface, so it is destroyed through it and is not in
  // topItems_. The reference is empty when AddFileMenuItem gave up early.
  if (fileMenuItem_) fileMenuItem_->DestroyMenuItem();
}

// A false result leaves nothing built, so the call can be repeated until the IDE has made its
// item. Once it has returned true it must not be called again, because BuildItems inserts new
// items without looking for earlier ones. A missing File-menu item does not make it fail.
bool TQRVMenuD3::Install() {
  FindIDEMenu();
  if (!ideMenu_) return false;
  BuildItems();
  AddFileMenuItem();
  ApplyShortCuts();
  return true;
}

void TQRVMenuD3::FindIDEMenu() {
  const std::string& caption = QRVGlobals()->MenuCaption;
  vcl::TApplication* app = vcl::Application();
  // Cleared first, because the loop runs only while it is null and the callers read null as "not
  // found". The first match ends the search.
  ideMenu_ = nullptr;
  for (int i = 0; i < app->ComponentCount() && !ideMenu_; ++i)
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(app->Components(i));
        item && item->Caption() == caption)
      ideMenu_ = item;
  if (!ideMenu_) return;
  ideMenu_->SetName("QRVMenuSS");
  ideMenu_->SetEnabled(true);
  ideMenu_->SetVisible(true);
}

// The position is passed by reference, so a run of calls with one counter places the items in the
// order of the calls. The handler may be null, as it is for separators and for items that only
// open a sub-menu.
vcl::TMenuItem* TQRVMenuD3::AddMenuItem(vcl::TMenuItem* parent, int& position,
                                        vcl::TNotifyEvent click, const std::string& name,
                                        const std::string& caption) {
  auto* item = new vcl::TMenuItem(nullptr);
  item->SetName(name);
  item->SetCaption(caption);
  item->OnClick = std::move(click);
  parent->Insert(position, item);
  ++position;
  // Only top-level items are recorded for the destructor. Sub-items are freed by their parent, so
  // recording them too would delete them twice.
  if (parent == ideMenu_) topItems_.push_back(item);
  return item;
}

// Packs a command and its flags into a click handler. The flags are captured by value because the
// arguments are gone by the time of the click; the object is captured by pointer, so the handler
// must not outlive it.
vcl::TNotifyEvent TQRVMenuD3::FilesCommand(TFilesCommand command, bool withCurrentItem,
                                           bool noTicks) {
  return [this, command, withCurrentItem, noTicks](vcl::TObject*) {
    RunFilesCommand(command, withCurrentItem, noTicks);
  };
}

void TQRVMenuD3::RunFilesCommand(TFilesCommand command, bool withCurrentItem, bool noTicks) {
  // The items share one command object, so the project is set again before each run; otherwise the
  // command would work on the project of an earlier click. The current item and the mode are set
  // only when the flags ask for it, and are otherwise left as they were.
  FilesCommands->SetProject(ActiveProjects->GetCurrentProject());
  if (withCurrentItem) FilesCommands->SetCurrentItem(ActiveFiles->GetCurrentItem());
  if (noTicks) FilesCommands->SetMode(0);
  (FilesCommands.get()->*command)(true);
}

void TQRVMenuD3::BuildItems() {
  if (!ideMenu_) throw rtl::Exception("Assertion failure (uQRVMenu)");
  using F = TQRVFilesCommands;
  // Names for the two flags of FilesCommand. kTicks is false because the parameter asks the
  // opposite question, noTicks.
  constexpr bool kCurrent = true, kTicks = false, kNoTicks = true;
  int top = 0;
  // The name is built before AddMenuItem moves top on, so it carries the separator's own position.
  // Four sub-menus come before the first one, which makes it "QRVMenuSSSep4"; the next follows one
  // more item and is "QRVMenuSSSep6". As top only grows, the names stay distinct.
  auto separator = [&] {
    std::string name = ideMenu_->Name();
    name += "Sep";
    name += std::to_string(top);
    AddMenuItem(ideMenu_, top, nullptr, name, "-");
  };
  auto subMenu = [&](const char* name, const char* caption, vcl::TNotifyEvent refresh) {
    return AddMenuItem(ideMenu_, top, std::move(refresh), name, caption);
  };
  // Position within the sub-menu being filled. It goes back to 0 before each new sub-menu, while
  // top runs on through the whole method.
  int sub = 0;

  // The handler captures this and not the item pointers, which are still null here. It reads the
  // members when the sub-menu opens, after they have been assigned. The test accepts any file, so
  // Current File needs only a file under source control.
  mnuGetLatest_ = subMenu("QRVMnuGetLatest", "&Get Latest Version", [this](vcl::TObject*) {
    RefreshFileSubMenu(mnuGetLatest_, mnuGetCurrent_, [](TQRVItem&) { return true; });
  });
  sub = 0;
  mnuGetCurrent_ = AddMenuItem(mnuGetLatest_, sub, FilesCommand(&F::GetCurrent, kCurrent, kTicks),
                               "QRVMnuGetCurrent", "&Current File");
  AddMenuItem(mnuGetLatest_, sub, FilesCommand(&F::GetDifferent, !kCurrent, kTicks),
              "QRVMnuGetDiff", "&Different Files");
  mnuGetFiles_ = AddMenuItem(mnuGetLatest_, sub, FilesCommand(&F::GetFiles, !kCurrent, kNoTicks),
                             "QRVMnuGetFiles", "&Files...");

  mnuCheckOut_ = subMenu("QRVMnuCheckOut", "Check &Out", [this](vcl::TObject*) {
    RefreshFileSubMenu(mnuCheckOut_, mnuCheckOutCurrent_,
                       [](TQRVItem& f) { return !CheckedOutToMe(f); });
  });
  sub = 0;
  mnuCheckOutCurrent_ =
      AddMenuItem(mnuCheckOut_, sub, FilesCommand(&F::CheckOutCurrent, kCurrent, kTicks),
                  "QRVMenuCheckOutCurrent", "&Current File");
  mnuCheckOutFiles_ =
      AddMenuItem(mnuCheckOut_, sub, FilesCommand(&F::CheckOutFiles, !kCurrent, kNoTicks),
                  "QRVMenuCheckOutFiles", "&Files...");

  mnuCheckIn_ = subMenu("QRVMnuCheckIn", "Check &In", [this](vcl::TObject*) {
    RefreshFileSubMenu(mnuCheckIn_, mnuCheckInCurrent_, CheckedOutToMe);
  });
  sub = 0;
  mnuCheckInCurrent_ =
      AddMenuItem(mnuCheckIn_, sub, FilesCommand(&F::CheckInCurrent, kCurrent, kTicks),
                  "QRVMenuCheckInCurrent", "&Current File");
  mnuCheckInFiles_ =
      AddMenuItem(mnuCheckIn_, sub, FilesCommand(&F::CheckInFiles, !kCurrent, kNoTicks),
                  "QRVMenuCheckInFiles", "&Files...");

  mnuUndo_ = subMenu("QRVMnuUndoCheckOut", "&Undo Check Out", [this](vcl::TObject*) {
    RefreshFileSubMenu(mnuUndo_, mnuUndoCurrent_, CheckedOutToMe);
  });
  sub = 0;
  mnuUndoCurrent_ =
      AddMenuItem(mnuUndo_, sub, FilesCommand(&F::UndoCheckOutCurrent, kCurrent, kTicks),
                  "QRVMenuUndoCheckCurrent", "&Current File");
  mnuUndoFiles_ =
      AddMenuItem(mnuUndo_, sub, FilesCommand(&F::UndoCheckOutFiles, !kCurrent, kNoTicks),
                  "QRVMenuUndoCheckFiles", "&Files...");
  separator();

  // A command directly on the top level, without a sub-menu. The caption here is a first value
  // that Refresh replaces with one naming the open project.
  mnuSynchronize_ = subMenu("QRVMnuSynchronize", "Synchroni&ze Project...",
                            FilesCommand(&F::Synchronize, kCurrent, kNoTicks));
  separator();

  mnuAdd_ = subMenu("QRVMnuAddToControl", "&Add To SourceSafe",
                    [this](vcl::TObject*) { RefreshAddSubMenu(); });
  sub = 0;
  // Has its own handler instead of FilesCommand, because the same item adds either the project or
  // the current file, depending on addProject_.
  mnuAddCurrent_ = AddMenuItem(
      mnuAdd_, sub, [this](vcl::TObject*) { AddCurrentClick(); }, "QRVMenuAddCurrent",
      "&Current File");
  mnuAddFiles_ = AddMenuItem(mnuAdd_, sub, FilesCommand(&F::AddFiles, !kCurrent, kNoTicks),
                             "QRVMenuAddFiles", "&Files...");

  mnuRemove_ = subMenu("QRVMnuRemove", "&Remove From SourceSafe", [this](vcl::TObject*) {
    RefreshFileSubMenu(mnuRemove_, mnuRemoveCurrent_, [](TQRVItem& f) { return !IsDeleted(f); });
  });
  sub = 0;
  mnuRemoveCurrent_ =
      AddMenuItem(mnuRemove_, sub, FilesCommand(&F::RemoveCurrent, kCurrent, kTicks),
                  "QRVMnuRemoveCurrent", "&Current File");
  AddMenuItem(mnuRemove_, sub, FilesCommand(&F::RemoveFiles, !kCurrent, kNoTicks),
              "QRVMnuRemoveFiles", "&Files...");
  separator();

  mnuShowHistory_ = subMenu("QRVMnuShowHistory", "Show Histor&y...", [this](vcl::TObject*) {
    FilesCommands->SetProject(ActiveProjects->GetCurrentProject());
    FilesCommands->SetCurrentItem(ActiveFiles->GetCurrentItem());
    FilesCommands->ShowHistory(true);
  });
  mnuShowDiff_ = subMenu("QRVMnuShowDiff", "Show Di&fferences...", [this](vcl::TObject*) {
    // The current file is asked for again at the click and may be missing by then, whatever
    // Refresh found when it enabled the item.
    if (TQRVItem* item = ActiveFiles->GetCurrentItem()) item->ShowDifferences();
  });
  subMenu("QRVMnuProjectExplorer", "Project E&xplorer...", [this](vcl::TObject*) {
    ProjectCommands->ShowProjectExplorer(ActiveProjects->GetCurrentProject());
  });
  mnuProjectDiff_ = subMenu("QRVMnuProjectDiff", "Pro&ject Difference...", nullptr);
  mnuProjectDiff_->SetVisible(false);
  mnuShare_ = subMenu("QRVMnuShare", "S&hare From SourceSafe...", [this](vcl::TObject*) {
    ProjectCommands->OpenShareDialog(ActiveProjects->GetCurrentProject());
  });
  separator();

  subMenu("QRVMnuExecSourceSafe", "Execute &SourceSafe",
          [this](vcl::TObject*) { Commands->RunSourceSafeExplorer(); });
  subMenu("QRVMnuOptions", "Op&tions...", [this](vcl::TObject*) {
    Commands->ShowOptions();
    // The dialog may have changed the shortcuts, so they are put on the items again at once.
    ApplyShortCuts();
  });
  vcl::TMenuItem* web = subMenu("QRVMnuWeb", "&Web", nullptr);
  sub = 0;
  AddMenuItem(
      web, sub, [this](vcl::TObject*) { Commands->CheckUpdates(false); }, "QRVMnuWebCheckUpdate",
      "Check &Updates...");
  AddMenuItem(
      web, sub, [](vcl::TObject*) { OpenWebSite(); }, "QRVMnuWebWebSite", "Quorvane Web &Site...");
  vcl::TMenuItem* help = subMenu("QRVMnuHelp", "Hel&p", nullptr);
  sub = 0;
  AddMenuItem(
      help, sub, [this](vcl::TObject*) { Commands->ShowHelp(); }, "QRVMnuHelpContents",
      "&Contents...");
  AddMenuItem(
      help, sub, [this](vcl::TObject*) { Commands->ShowAbout(); }, "QRVMnuHelpAbout", "A&bout...");
}

// Walks from the tool services to the main menu, the IDE's closed-files item and its parent, and
// gives up quietly at the first one missing. The rest of the add-in's menu works without this
// item.
void TQRVMenuD3::AddFileMenuItem() {
  ota::TIToolServices* ide = QRVGlobals()->ToolServices;
  if (!ide) return;
  ota::TIRef<ota::TIMainMenuIntf> mainMenu(ide->GetMainMenu());
  if (!mainMenu) return;
  ota::TIRef<ota::TIMenuItemIntf> closedFiles(mainMenu->FindMenuItem("FileClosedFilesItem"));
  if (!closedFiles) return;
  const int index = closedFiles->GetIndex();
  ota::TIRef<ota::TIMenuItemIntf> fileMenu(closedFiles->GetParent());
  if (!fileMenu || index < 0) return;
  // An index of 4 for the closed-files item puts the new one at 5, directly below it. The
  // reference is kept so that the destructor can remove the item.
  fileMenuItem_ = ota::TIRef<ota::TIMenuItemIntf>(
      fileMenu->InsertItem(index + 1, "Open From SourceSafe...", "QRVMnuOpenFromSS", "", 0, 0, 0,
                           ota::mfEnabled | ota::mfVisible, [this](ota::TIMenuItemIntf*) {
                             ProjectCommands->OpenFromDatabase(ActiveProjects->GetCurrentProject());
                           }));
}

void TQRVMenuD3::ApplyShortCuts() {
  std::unique_ptr<TRegOptions> options = QRVRegFactory()->CreateRegOptions();
  // The array order must match the option numbers: 0 is Get, 1 Check In, 2 Check Out and 3 Undo.
  // This is not the order in the menu, where Check Out comes before Check In. Items not built yet
  // are null and are skipped.
  vcl::TMenuItem* items[TRegOptions::ShortCutCount] = {mnuGetFiles_, mnuCheckInFiles_,
                                                       mnuCheckOutFiles_, mnuUndoFiles_};
  for (int i = 0; i < TRegOptions::ShortCutCount; ++i)
    if (items[i]) items[i]->SetShortCut(options->GetShortCut(i));
}

void TQRVMenuD3::Refresh() {
  if (!ideMenu_) return;
  TQRVProject* project = ActiveProjects->GetCurrentProject();
  TQRVItem* file = ActiveFiles->GetCurrentItem();
  // The two tests differ: a project that is open but not controlled still enables Add, which is
  // how it gets into SourceSafe, while the commands in the list below stay disabled.
  const bool controlled = IsControlled(project);
  const bool open = !ProjectName(project).empty();
  for (vcl::TMenuItem* item : {mnuGetLatest_, mnuCheckOut_, mnuCheckIn_, mnuUndo_, mnuSynchronize_,
                               mnuRemove_, mnuShowHistory_, mnuProjectDiff_, mnuShare_})
    item->SetEnabled(controlled);
  mnuAdd_->SetEnabled(open);
  mnuShowDiff_->SetEnabled(file && file->IsInSourceControl());
  std::string caption = "Synchroni&ze ";
  // With Demo.dpr open the caption becomes "Synchroni&ze Demo"; without a project it is
  // "Synchroni&ze Project".
  caption += open ? ProjectName(project) : std::string("Project");
  mnuSynchronize_->SetCaption(caption);
}

void TQRVMenuD3::RefreshFileSubMenu(vcl::TMenuItem* parent, vcl::TMenuItem* current,
                                    bool (*currentEnabled)(TQRVItem&)) {
  const bool controlled = IsControlled(ActiveProjects->GetCurrentProject());
  TQRVItem* file = ActiveFiles->GetCurrentItem();
  const bool fileControlled = file && file->IsInSourceControl();
  current->SetCaption(fileControlled ? Accelerated(VSSName(*file)) : std::string("&Current File"));
  // The loop also covers the current-file item, so that item's own state must be set after it. In
  // a controlled project with a file not checked out to the user, Check In keeps "&Files..."
  // enabled and disables the current file.
  for (int i = 0; i < parent->Count(); ++i) parent->Items(i)->SetEnabled(controlled);
  // The test on the left keeps currentEnabled from being called without a file.
  current->SetEnabled(fileControlled && currentEnabled(*file));
}

void TQRVMenuD3::RefreshAddSubMenu() {
  TQRVProject* project = ActiveProjects->GetCurrentProject();
  TQRVItem* file = ActiveFiles->GetCurrentItem();
  // Kept for AddCurrentClick, so that the click does what the caption offered when the sub-menu
  // opened. It is false without a project.
  addProject_ = project && !project->HasVSSProject();
  if (!project) {
    mnuAddCurrent_->SetCaption("&Current File");
    mnuAddCurrent_->SetEnabled(false);
    mnuAddFiles_->SetEnabled(false);
  } else if (addProject_) {
    mnuAddCurrent_->SetCaption(Accelerated(ProjectName(project)));
    mnuAddCurrent_->SetEnabled(true);
    mnuAddFiles_->SetEnabled(false);
  } else {
    // Without a current file no stale name (or the project's) stays on the item.
    mnuAddCurrent_->SetCaption(file ? Accelerated(rtl::ExtractFileName(file->GetLocalSpec()))
                                    : std::string("&Current File"));
    // A file deleted in SourceSafe may be added again, although it still counts as being in source
    // control.
    mnuAddCurrent_->SetEnabled(file && (!file->IsInSourceControl() || IsDeleted(*file)));
    mnuAddFiles_->SetEnabled(true);
  }
}

void TQRVMenuD3::AddCurrentClick() {
  if (addProject_) {
    ProjectCommands->AddProject(ActiveProjects->GetCurrentProject());
    // Adding the project may have brought it under control, so the top-level items are brought up
    // to date.
    Refresh();
    return;
  }
  RunFilesCommand(&TQRVFilesCommands::AddCurrent, true, false);
}

}  // namespace qrv
