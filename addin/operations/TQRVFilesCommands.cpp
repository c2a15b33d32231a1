#include "addin/operations/TQRVFilesCommands.h"

#include "addin/core/Globals.h"
#include "addin/operations/TQRVCommands.h"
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
  mode_ = 3;
  preset_->Assign(&list);
}

void TQRVFilesCommands::SetProject(TQRVProject* project) { project_ = project; }

void TQRVFilesCommands::SetCurrentItem(TQRVItem* item) {
  currentItem_.reset();
  if (item) currentItem_ = QRVFactory()->CreateItemCopy(*item);
}

std::unique_ptr<TQRVItems> TQRVFilesCommands::BuildList(TQRVFileListBuilder& builder,
                                                        TQRVExecute* operation) {
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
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
  if (file.empty() || rtl::SameText(ext, ".tlb") || rtl::SameText(ext, ".bpg") ||
      rtl::LowerCase(file).find("_tlb.pas") != std::string::npos)
    return;
  ota::TIRef<ota::TIModuleInterface> module(ide->GetModuleInterface(file));
  if (module && !module->IsProjectModule()) module->ShowSource();
}

// The commands whose operations and dialogs join this build later say so instead of doing nothing.
void TQRVFilesCommands::GetFiles(bool) { RaiseNotBuiltYet("get operation (TQRVExecuteGet)"); }
void TQRVFilesCommands::GetCurrent(bool) { RaiseNotBuiltYet("get operation (TQRVExecuteGet)"); }
void TQRVFilesCommands::GetDifferent(bool) { RaiseNotBuiltYet("get operation (TQRVExecuteGet)"); }
void TQRVFilesCommands::CheckOutCurrent(bool) {
  RaiseNotBuiltYet("check-out operation (TQRVExecuteCheckOut)");
}
void TQRVFilesCommands::CheckOutFiles(bool) {
  RaiseNotBuiltYet("check-out operation (TQRVExecuteCheckOut)");
}
void TQRVFilesCommands::CheckInCurrent(bool) {
  RaiseNotBuiltYet("check-in operation (TQRVExecuteCheckIn)");
}
void TQRVFilesCommands::CheckInFiles(bool) {
  RaiseNotBuiltYet("check-in operation (TQRVExecuteCheckIn)");
}
void TQRVFilesCommands::UndoCheckOutCurrent(bool) {
  RaiseNotBuiltYet("undo check-out operation (TQRVExecuteUndoCheckOut)");
}
void TQRVFilesCommands::UndoCheckOutFiles(bool) {
  RaiseNotBuiltYet("undo check-out operation (TQRVExecuteUndoCheckOut)");
}
void TQRVFilesCommands::Synchronize(bool) {
  RaiseNotBuiltYet("synchronize dialog (TFrmSynchronize)");
}
void TQRVFilesCommands::AddCurrent(bool) {
  RaiseNotBuiltYet("add operation (TQRVExecuteAddFile)");
}
void TQRVFilesCommands::AddFiles(bool) { RaiseNotBuiltYet("add operation (TQRVExecuteAddFile)"); }
void TQRVFilesCommands::RemoveCurrent(bool) {
  RaiseNotBuiltYet("remove operation (TQRVExecuteRemoveFile)");
}
void TQRVFilesCommands::RemoveFiles(bool) {
  RaiseNotBuiltYet("remove operation (TQRVExecuteRemoveFile)");
}

void TQRVFilesCommands::ShowHistory(bool allFiles) {
  TWaitCursor wait;
  TQRVFileListBuilderFactory* builders = QRVFileListBuilderFactory();
  std::unique_ptr<TQRVFileListBuilder> builder =
      allFiles ? builders->CreateAllVCSFilesBuilder() : builders->CreateVCSProjectBuilder();
  std::unique_ptr<TQRVItems> list = BuildList(*builder, nullptr);
  if (list->Count() == 0) {
    ShowMessageBox("Nothing was found for this command!", vcl::MB_OK | vcl::MB_ICONWARNING);
    return;
  }
  RaiseNotBuiltYet("history window (TFrmHistory)");
}

bool TQRVFilesCommands::SynchronizeOnOpen() {
  RaiseNotBuiltYet("synchronize-on-open list (TQRVSyncOpenListBuilder)");
}

void TQRVFilesCommands::SynchronizeOnClose() {
  RaiseNotBuiltYet("synchronize-on-close operation (TQRVExecuteSyncClose)");
}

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
  const char* question = newFiles + changedFiles < 2 ? "Would you like to get this file now?"
                                                     : "Would you like to get these files now?";
  std::string text = beginning;
  text += ' ';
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

std::string SyncOnCloseQuestion(const std::string& name) {
  std::string text = "Project ";
  text += name;
  text += " is not synchronized, Would you like to synchronize it now?";
  return text;
}

}  // namespace qrv
