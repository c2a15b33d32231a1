/*
 * Runs the file commands of the add-in on the project and current item set beforehand. Most
 * commands are a row of a constant table that names a list builder, an operation, a dialog, a
 * panel and a caption; Run creates these and goes on with or without the dialog. Synchronize and
 * history take their own paths but share the same context, tick mode and preset list. The commands
 * put the tick mode back to 1 after using it, so a caller sets it again before each command that
 * needs another.
 */
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/operations/QRVSynchronize.h"
#include "addin/operations/QRVViewerWindows.h"

#include "addin/core/Globals.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/operations/TFrmFileList.h"
#include "addin/operations/TFrmFileListAdd.h"
#include "addin/operations/TFrmFileListCheckin.h"
#include "addin/operations/TFrmFileListComment.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "ota/EditIntf.h"
#include "ota/ToolIntf.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "vcl/Windows.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVFilesCommands, rtl::TObject)

TQRVFilesCommands::TQRVFilesCommands() : preset_(QRVFactory()->CreateItems()) {}

TQRVFilesCommands::~TQRVFilesCommands() = default;

void TQRVFilesCommands::SetMode(int mode) { mode_ = mode; }

void TQRVFilesCommands::SetFiles(const TQRVItems& list) {
  // Mode and list are set together, since mode 3 is what makes RunWithDialog read the preset
  // entries.
  mode_ = 3;
  preset_->Assign(&list);
}

void TQRVFilesCommands::SetProject(TQRVProject* project) { project_ = project; }

void TQRVFilesCommands::SetCurrentItem(TQRVItem* item) {
  currentItem_.reset();
  // A copy is kept so that the command does not depend on how long the caller's item lives.
  if (item) currentItem_ = QRVFactory()->CreateItemCopy(*item);
}

std::unique_ptr<TQRVItems> TQRVFilesCommands::BuildList(TQRVFileListBuilder& builder,
                                                        TQRVExecute* operation) {
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  // Context and filter are set anew on each build, and both must be in place before Build, which
  // reads them while adding items. A null operation means that only the builder's Accept selects.
  builder.SetContext(project_, currentItem_.get());
  builder.SetFilter(operation);
  builder.Build(*list);
  return list;
}

void TQRVFilesCommands::ShowCurrentSource() {
  ota::TIToolServices* ide = QRVGlobals()->ToolServices;
  if (!currentItem_ || !ide) return;
  const std::string file = currentItem_->GetLocalSpec();
  const std::string ext = rtl::ExtractFileExt(file);
  // The extension tests ignore case, and the name is lowered before the search, so Server_TLB.pas
  // is caught as a type library unit just like server_tlb.pas.
  if (file.empty() || rtl::SameText(ext, ".tlb") || rtl::SameText(ext, ".bpg") ||
      rtl::LowerCase(file).find("_tlb.pas") != std::string::npos)
    return;
  // The module may be absent when the file is not open in the IDE, hence the test before use. The
  // reference holder releases the interface on return.
  ota::TIRef<ota::TIModuleInterface> module(ide->GetModuleInterface(file));
  if (module && !module->IsProjectModule()) module->ShowSource();
}

enum class TDialogKind { NoComment, Comment, Checkin, Add };
enum class TPanelKind { None, Get, CheckOut, Undo };

// One file command: its builder, its operation, its dialog with panel, and the dialog's caption.
struct TFilesCommandRow {
  // Pointers to factory methods, not objects: the table can be constant, and each run gets a fresh
  // builder and operation.
  std::unique_ptr<TQRVFileListBuilder> (TQRVFileListBuilderFactory::*builder)();
  TExecutePtr<TQRVExecute> (TQRVExecuteFactory::*operation)();
  TDialogKind dialog;
  TPanelKind panel;
  const char* caption;
};

namespace {

using B = TQRVFileListBuilderFactory;
using E = TQRVExecuteFactory;
using D = TDialogKind;
using P = TPanelKind;
// In these rows the Current commands use the current file builder and the Files commands a
// project-wide one. The operation also filters the list, so a row needs no condition of its own.
constexpr TFilesCommandRow kGetFiles{&B::CreateAllVCSFilesBuilder, &E::CreateGet, D::NoComment,
                                     P::Get, "Get Latest Version"};
constexpr TFilesCommandRow kGetCurrent{&B::CreateCurrentFileBuilder, &E::CreateGet, D::NoComment,
                                       P::Get, "Get Latest Version"};
// Differs from kGetFiles only in the builder, which leaves out files that match SourceSafe, have
// no local copy or are checked out to the user.
constexpr TFilesCommandRow kGetDifferent{&B::CreateDifferentFilesBuilder, &E::CreateGet,
                                         D::NoComment, P::Get, "Get Latest Version"};
constexpr TFilesCommandRow kCheckOutCurrent{&B::CreateCurrentFileBuilder, &E::CreateCheckOut,
                                            D::Comment, P::CheckOut, "Check Out"};
constexpr TFilesCommandRow kCheckOutFiles{&B::CreateAllVCSFilesBuilder, &E::CreateCheckOut,
                                          D::Comment, P::CheckOut, "Check Out"};
constexpr TFilesCommandRow kCheckInCurrent{&B::CreateCurrentFileBuilder, &E::CreateCheckIn,
                                           D::Checkin, P::None, "Check In"};
constexpr TFilesCommandRow kCheckInFiles{&B::CreateAllVCSFilesBuilder, &E::CreateCheckIn,
                                         D::Checkin, P::None, "Check In"};
constexpr TFilesCommandRow kUndoCurrent{&B::CreateCurrentFileBuilder, &E::CreateUndoCheckOut,
                                        D::NoComment, P::Undo, "Undo Check Out"};
constexpr TFilesCommandRow kUndoFiles{&B::CreateAllVCSFilesBuilder, &E::CreateUndoCheckOut,
                                      D::NoComment, P::Undo, "Undo Check Out"};
constexpr TFilesCommandRow kAddCurrent{&B::CreateCurrentFileBuilder, &E::CreateAddFile, D::Add,
                                       P::None, "Add To Version Control"};
// The only row that takes the local files: the builder of all SourceSafe files accepts nothing
// outside source control, so it would never list a file that still has to be added.
constexpr TFilesCommandRow kAddFiles{&B::CreateAllLocalFilesBuilder, &E::CreateAddFile, D::Add,
                                     P::None, "Add To Version Control"};
constexpr TFilesCommandRow kRemoveCurrent{&B::CreateCurrentFileBuilder, &E::CreateRemoveFile,
                                          D::NoComment, P::None, "Remove From Version Control"};
constexpr TFilesCommandRow kRemoveFiles{&B::CreateAllVCSFilesBuilder, &E::CreateRemoveFile,
                                        D::NoComment, P::None, "Remove From Version Control"};

TFormPtr<TFrmFileList> MakeDialog(TDialogKind kind, TQRVProject* project) {
  TQRVFormFactory* forms = QRVFormFactory();
  switch (kind) {
    case D::NoComment:
      return forms->CreateFrmFileListNoComment(project);
    case D::Comment:
      return forms->CreateFrmFileListComment(project);
    case D::Checkin:
      return forms->CreateFrmFileListCheckin(project);
    case D::Add:
      // Add leaves the switch and is served by the return below, so every path yields a dialog.
      break;
  }
  return forms->CreateFrmFileListAdd(project);
}

// The panel belongs to the dialog, its owner, once handed over.
TFrmAdvanced* MakePanel(TPanelKind kind, TFrmFileList* dialog) {
  TQRVFormFactory* forms = QRVFormFactory();
  switch (kind) {
    case P::Get:
      // The smart pointer gives up the panel here; the dialog passed in frees it as its owner, and
      // a second owner would free it twice.
      return forms->CreateFrmAdvancedGet(dialog).release();
    case P::CheckOut:
      return forms->CreateFrmAdvancedCheckout(dialog).release();
    case P::Undo:
      return forms->CreateFrmAdvancedUndo(dialog).release();
    case P::None:
      break;
  }
  // Kinds without options give no panel, and Run passes that null on to SetAdvancedPanel.
  return nullptr;
}

}  // namespace

void TQRVFilesCommands::Run(const TFilesCommandRow& row, bool showDialog) {
  TWaitCursor wait;
  // Declared so that they go in the order dialog, builder, operation: the operation reloads the
  // changed files in the IDE when it goes, after the dialog has closed.
  TExecutePtr<TQRVExecute> operation = (QRVExecuteFactory()->*row.operation)();
  std::unique_ptr<TQRVFileListBuilder> builder = (QRVFileListBuilderFactory()->*row.builder)();
  if (!showDialog) {
    // Without a dialog the row's dialog, panel and caption are unused, and the operation works on
    // the whole list, not on ticked rows.
    RunWithoutDialog(*builder, *operation);
    return;
  }
  // Created last and so destroyed first, while the operation and builder it was run with still
  // exist.
  TFormPtr<TFrmFileList> dialog = MakeDialog(row.dialog, project_);
  dialog->SetAdvancedPanel(MakePanel(row.panel, dialog.get()));
  dialog->SetCaption(row.caption);
  RunWithDialog(*dialog, *builder, *operation);
}

void TQRVFilesCommands::RunWithDialog(TFrmFileList& dialog, TQRVFileListBuilder& builder,
                                      TQRVExecute& operation) {
  std::unique_ptr<TQRVItems> list = BuildList(builder, &operation);
  // Declining an empty list ends the command before the tick mode and preset list are used, so
  // both stay as set.
  if (list->Count() == 0 && !dialog.ConfirmEmpty()) return;
  dialog.SetFiles(list.get(), &operation);
  switch (mode_) {
    case 1:
      // The preset list is reused as a list of one, so modes 1 and 3 tick rows through the same
      // call. Without a current item it stays empty.
      preset_->Clear();
      if (currentItem_) preset_->AddCopy(currentItem_.get());
      dialog.CheckItems(*preset_);
      break;
    case 2:
      dialog.CheckAll(true);
      break;
    case 3:
      dialog.CheckItems(*preset_);
      break;
    // Mode 0 comes here and ticks nothing.
    default:
      break;
  }
  // Reset only after the rows are ticked, since CheckItems reads the preset list, and before the
  // modal dialog, so that whatever runs while it is open finds the default mode.
  preset_->Clear();
  mode_ = 1;
  dialog.ShowModal();
  list.reset();
  // Comes after the modal dialog has ended, so the editor is put in front last.
  ShowCurrentSource();
}

void TQRVFilesCommands::RunWithoutDialog(TQRVFileListBuilder& builder, TQRVExecute& operation) {
  std::unique_ptr<TQRVItems> list = BuildList(builder, &operation);
  operation.SetItems(list.get());
  operation.Execute("");
  // The operation outlives this list, as Run owns it, so its pointer is cleared before the list is
  // freed.
  operation.SetItems(nullptr);
  list.reset();
  ShowCurrentSource();
}

// Each command below only picks its table row; all share the flow in Run.
void TQRVFilesCommands::GetFiles(bool showDialog) { Run(kGetFiles, showDialog); }
void TQRVFilesCommands::GetCurrent(bool showDialog) { Run(kGetCurrent, showDialog); }
void TQRVFilesCommands::GetDifferent(bool showDialog) { Run(kGetDifferent, showDialog); }
void TQRVFilesCommands::CheckOutCurrent(bool showDialog) { Run(kCheckOutCurrent, showDialog); }
void TQRVFilesCommands::CheckOutFiles(bool showDialog) { Run(kCheckOutFiles, showDialog); }
void TQRVFilesCommands::CheckInCurrent(bool showDialog) { Run(kCheckInCurrent, showDialog); }
void TQRVFilesCommands::CheckInFiles(bool showDialog) { Run(kCheckInFiles, showDialog); }
void TQRVFilesCommands::UndoCheckOutCurrent(bool showDialog) { Run(kUndoCurrent, showDialog); }
void TQRVFilesCommands::UndoCheckOutFiles(bool showDialog) { Run(kUndoFiles, showDialog); }
void TQRVFilesCommands::AddCurrent(bool showDialog) { Run(kAddCurrent, showDialog); }
void TQRVFilesCommands::AddFiles(bool showDialog) { Run(kAddFiles, showDialog); }
void TQRVFilesCommands::RemoveCurrent(bool showDialog) { Run(kRemoveCurrent, showDialog); }
void TQRVFilesCommands::RemoveFiles(bool showDialog) { Run(kRemoveFiles, showDialog); }

void TQRVFilesCommands::Synchronize(bool showDialog) {
  // Synchronize takes no table row. Of the tick modes only 2, every row, matters to it, and it is
  // passed as a flag; a preset list is dropped unused.
  RunSynchronize(project_, currentItem_.get(), showDialog, mode_ == 2);
  preset_->Clear();
  mode_ = 1;
  ShowCurrentSource();
}

void TQRVFilesCommands::ShowHistory(bool allFiles) {
  TWaitCursor wait;
  TQRVFileListBuilderFactory* builders = QRVFileListBuilderFactory();
  std::unique_ptr<TQRVFileListBuilder> builder =
      allFiles ? builders->CreateAllVCSFilesBuilder() : builders->CreateVCSProjectBuilder();
  // History runs no operation, so there is no filter and every file in source control that the
  // builder finds is listed.
  std::unique_ptr<TQRVItems> list = BuildList(*builder, nullptr);
  if (list->Count() == 0) {
    ShowMessageBox("Nothing was found for this command!", vcl::MB_OK | vcl::MB_ICONWARNING);
    // Leaves before the reset below, so the tick mode and preset list survive an empty result.
    return;
  }
  // The current item is the one chosen; the preset list and the tick mode serve one command.
  std::unique_ptr<TQRVItems> selected = QRVFactory()->CreateItems();
  if (currentItem_) selected->AddCopy(currentItem_.get());
  preset_->Clear();
  mode_ = 1;
  // The window gets the full list and, apart from it, the selection, which is empty when there is
  // no current item.
  ShowHistoryWindow(list.get(), project_, *selected);
}

namespace {

// The project file's name without folder and extension, as the offers name the project.
std::string ProjectName(const TQRVProject* project) {
  // C:\Work\Demo.dpr gives Demo; without a project the name is empty.
  return project ? rtl::ChangeFileExt(rtl::ExtractFileName(project->GetProjectPath()), "") : "";
}

}  // namespace

bool TQRVFilesCommands::SynchronizeOnOpen() {
  const std::string name = ProjectName(project_);
  // The question is passed as a function because the counts are known only once the synchronize
  // code has compared the files.
  return RunSynchronizeOnOpen(project_, [&](int newFiles, int changedFiles) {
    return SyncOnOpenQuestion(name, newFiles, changedFiles, QRVGlobals()->VCSName);
  });
}

void TQRVFilesCommands::SynchronizeOnClose() {
  // This question has no counts, so its text is ready before the call.
  RunSynchronizeOnClose(project_, SyncOnCloseQuestion(ProjectName(project_)));
}

// For Demo with 1 new and 2 changed files in VSS the text is "Project Demo has 1 new file in VSS,
// and 2 files that has changed in VSS. Would you like to get these files now?"
std::string SyncOnOpenQuestion(const std::string& name, int newFiles, int changedFiles,
                               const std::string& system) {
  std::string beginning = "Project ";
  beginning += name;
  beginning += " has";
  std::string newPart = std::to_string(newFiles);
  newPart += newFiles == 1 ? " new file in " : " new files in ";
  newPart += system;
  std::string changedPart = std::to_string(changedFiles);
  changedPart += changedFiles == 1 ? " file that has changed in " : " files that has changed in ";
  changedPart += system;
  // The sum decides between one and several: 1 new and 0 changed asks for "this file", 1 and 1 for
  // "these files".
  const char* question = newFiles + changedFiles < 2 ? "Would you like to get this file now?"
                                                     : "Would you like to get these files now?";
  std::string text = beginning;
  text += ' ';
  // A zero count is left out of the text, so with 0 new files only the changed part appears, and
  // with 0 changed files only the new part. The caller should not ask with both at zero, as the
  // text would then speak of 0 changed files.
  if (newFiles == 0) {
    text += changedPart;
  } else {
    text += newPart;
    if (changedFiles > 0) {
      text += ", and ";
      text += changedPart;
    }
  }
  text += ". ";
  text += question;
  return text;
}

// Takes the bare project name, as ProjectName makes it, and puts it in unchanged.
std::string SyncOnCloseQuestion(const std::string& name) {
  std::string text = "Project ";
  text += name;
  text += " is not synchronized, Would you like to synchronize it now?";
  return text;
}

}  // namespace qrv
