/*
 * Reacts to the IDE's file events: it gives opened forms a module notifier, tracks opened
 * projects, synchronizes controlled projects on opening and closing when the options ask for it,
 * and offers to remove a file from source control when it leaves the project. It has a command set
 * of its own, so setting a project here does not disturb the menu's. Commands are given their
 * project before they run.
 */
#include "addin/ide/TQRVNotifier.h"

#include "addin/core/Globals.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/ide/TQRVModuleNotifier.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "vcl/Forms.h"

namespace qrv {

TQRVNotifier::TQRVNotifier(TQRVActiveProjects* activeProjects, TQRVActiveFiles* activeFiles)
    : activeProjects_(activeProjects),
      activeFiles_(activeFiles),
      options_(QRVRegFactory()->CreateRegOptions()),
      filesCommands_(QRVCommandsFactory()->CreateFilesCommands()) {}

TQRVNotifier::~TQRVNotifier() = default;

void TQRVNotifier::FileNotification(ota::TFileNotification notifyCode, const std::string& fileName,
                                    bool& cancel) {
  // The add-in does not stop the IDE's operation, even when handling the event fails; exceptions
  // are reported here and do not reach the IDE.
  cancel = false;
  try {
    switch (notifyCode) {
      case ota::fnFileOpened:
        FileOpened(fileName);
        break;
      case ota::fnProjectOpened:
        ProjectOpened(fileName);
        break;
      case ota::fnProjectClosing:
        ProjectClosing();
        break;
      case ota::fnRemovedFromProject:
        RemovedFromProject(fileName);
        break;
      default:
        break;
    }
  } catch (...) {
    ReportCurrentException(nullptr);
  }
}

void TQRVNotifier::FileOpened(const std::string& fileName) {
  ota::TIToolServices* tools = QRVGlobals()->ToolServices;
  if (!tools) return;
  ota::TIRef<ota::TIModuleInterface> module(tools->GetModuleInterface(fileName));
  if (!module) return;
  ota::TIRef<ota::TIFormInterface> form(module->GetFormInterface());
  // Files without a form have no designer to lock, so they get no notifier.
  if (!form) return;
  // Built from the form's file name and not the opened one, because the form file's check-out
  // state decides the lock.
  std::unique_ptr<TQRVItem> item =
      QRVFactory()->CreateItemFromFile(form->FileName(), activeProjects_->GetCurrentProject());
  // The module notifier gets a plain pointer to options_, so this object must outlive it.
  QRVFactory()
      ->CreateModuleNotifier(module.get(), std::move(item), options_.get())
      ->Register();  // it frees itself when the IDE deletes the module
}

void TQRVNotifier::ProjectOpened(const std::string& fileName) {
  const int index = activeProjects_->Add(QRVFactory()->CreateProject(fileName));
  // A negative index from Add means there is no project to work on, and the method then ends
  // without synchronizing.
  TQRVProject* project = index >= 0 ? activeProjects_->GetProject(index) : nullptr;
  if (!options_->GetSyncOnOpen() || !project || !project->HasVSSProject()) return;
  filesCommands_->SetProject(project);
  filesCommands_->SynchronizeOnOpen();
}

void TQRVNotifier::ProjectClosing() {
  // The option is tested first, so the project is not looked at when synchronizing on close is
  // off.
  if (!options_->GetSyncOnClose()) return;
  TQRVProject* project = activeProjects_->GetCurrentProject();
  if (!project || !project->HasVSSProject()) return;
  filesCommands_->SetProject(project);
  filesCommands_->SynchronizeOnClose();
}

void TQRVNotifier::RemovedFromProject(const std::string& fileName) {
  TQRVProject* project = activeProjects_->GetCurrentProject();
  std::unique_ptr<TQRVItem> item = QRVFactory()->CreateItemFromFile(fileName, project);
  // A file outside source control has nothing to remove there, so the user is not asked.
  if (!item->IsInSourceControl()) return;
  const TQRVGlobals* globals = QRVGlobals();
  std::string question = "Would you like to remove this file from ";
  question += globals->VCSName;
  question += "?";
  // Only a clear Yes goes on; any other result leaves the file in source control.
  if (vcl::Application()->MessageBox(question, globals->ProductName,
                                     vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES)
    return;
  filesCommands_->SetProject(project);
  filesCommands_->SetCurrentItem(item.get());
  filesCommands_->RemoveCurrent(true);
}

}  // namespace qrv
