/*
 * Runs each project command in the same steps: get a database, from the project or by a login,
 * then open a dialog or window on it. The class keeps no state, so every call stands alone. The
 * open commands show modal dialogs and wait for them, while the share and explorer windows are
 * handed the database reference.
 */
#include "addin/operations/TQRVProjectCommands.h"
#include "addin/operations/QRVViewerWindows.h"

#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TFrmAddProject.h"
#include "addin/sourcesafe/TFrmOpenFromSS.h"
#include "addin/sourcesafe/TFrmOpenFromVCS.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "vcl/StdCtrls.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVProjectCommands, rtl::TObject)

namespace {

// The project's database, or the one the login gives (empty when the user cancels it).
ssapi::ComPtr<ssapi::IVSSDatabase> DatabaseOf(TQRVProject* project) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (project) database = project->GetDatabase();
  // The login's result is not looked at; callers test the returned pointer instead. A null project
  // goes straight to the login.
  if (!database) QRVFactory()->CreateLogin()->Login("", database);
  return database;
}

}  // namespace

void TQRVProjectCommands::AddProject(TQRVProject* project) {
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  // Adding always asks for a login, even when the project already has a database.
  if (!QRVFactory()->CreateLogin()->Login("", database) || !database) return;
  TFormPtr<TFrmAddProject> dialog = QRVFormFactory()->CreateFrmAddProject(database);
  PrepareAddProject(*dialog, project);
  if (dialog->ShowModal() != vcl::mrOk) return;
  // The dialog is destroyed before the add command starts, so it is gone when the file list
  // appears.
  dialog.reset();
  std::unique_ptr<TQRVFilesCommands> files = QRVCommandsFactory()->CreateFilesCommands();
  files->SetProject(project);
  files->SetMode(2);
  files->AddFiles(true);
}

void TQRVProjectCommands::OpenShareDialog(TQRVProject* project) {
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSDatabase> database = DatabaseOf(project);
  if (!database) return;
  ShowShareWindow(std::move(database), project);
}

void TQRVProjectCommands::OpenFromDatabase(TQRVProject* project) {
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSDatabase> database = DatabaseOf(project);
  if (!database) return;
  QRVFormFactory()->CreateFrmOpenFromVCS(database)->ShowModal();
}

void TQRVProjectCommands::OpenFromSourceSafe(TQRVProject* project, std::string& fileName) {
  TWaitCursor wait;
  // Cleared first, so every early return and a cancelled dialog leave the name empty.
  fileName.clear();
  ssapi::ComPtr<ssapi::IVSSDatabase> database = DatabaseOf(project);
  if (!database) return;
  TFormPtr<TFrmOpenFromSS> dialog = QRVFormFactory()->CreateFrmOpenFromSS(database);
  if (dialog->ShowModal() == vcl::mrOk) fileName = dialog->edLocalSpec->Text();
}

void TQRVProjectCommands::ShowProjectExplorer(TQRVProject* project) {
  TWaitCursor wait;
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  std::string path = "/";
  if (project) database = project->GetDatabase();
  if (database) {
    // A project with a database but no SourceSafe project keeps the root path "/", as does a
    // database obtained by login.
    if (ssapi::ComPtr<ssapi::IVSSItem> vssProject = project->GetVSSProject())
      path = StripDollar(vssProject->Spec());
  } else if (!QRVFactory()->CreateLogin()->Login("", database) || !database) {
    return;
  }
  ShowExplorerWindow(std::move(database), path);
}

}  // namespace qrv
