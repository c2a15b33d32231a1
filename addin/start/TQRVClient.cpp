#include "addin/start/TQRVClient.h"

#include "addin/core/Globals.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/ide/TIDEHook.h"
#include "addin/ide/TQRVLockMenu.h"
#include "addin/ide/TQRVMenu.h"
#include "addin/ide/TQRVModuleNotifier.h"
#include "addin/ide/TQRVNotifier.h"
#include "addin/ide/TQRVOpenDialog.h"
#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVCommandsFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegTips.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVClient, rtl::TObject)

TQRVClient::TQRVClient() {
  Disabled = AskDisable();
  if (Disabled) return;
  ToolServices = QRVGlobals()->ToolServices;
  TQRVFactory* factory = QRVFactory();
  ActiveProjects = factory->CreateActiveProjects();
  ActiveFiles = factory->CreateActiveFiles(ActiveProjects.get());
  Menu = factory->CreateMenu(ActiveProjects.get(), ActiveFiles.get());
  Notifier = factory->CreateNotifier(ActiveProjects.get(), ActiveFiles.get());
  IDEHook = factory->CreateIDEHook(ActiveFiles.get(), ActiveProjects.get());
  OpenDialogHook = std::make_unique<TQRVOpenDialog>(ActiveProjects.get());
  if (ToolServices) ToolServices->AddNotifier(Notifier.get());
  // Attaches itself to the IDE's lock-controls command; without one the add-in cannot start (and
  // the IDE must not keep the notifier of a client that never was).
  try {
    QRVLockMenu();
  } catch (...) {
    if (ToolServices) ToolServices->RemoveNotifier(Notifier.get());
    throw;
  }
  // A due update check that fails is reported; the add-in starts all the same.
  try {
    if (QRVRegFactory()->CreateRegOptions()->IsUpdateCheckDue())
      QRVCommandsFactory()->CreateCommands()->CheckUpdates(true);
  } catch (...) {
    ReportCurrentException(this);
  }
}

TQRVClient::~TQRVClient() {
  if (Disabled) return;
  try {
    if (ToolServices && Notifier) ToolServices->RemoveNotifier(Notifier.get());
    Notifier.reset();
    OpenDialogHook.reset();
    Menu.reset();
    IDEHook.reset();
    // Forms still open keep their modules; their notifiers must not outlive the add-in's objects.
    TQRVModuleNotifier::FreeAll();
    ActiveFiles.reset();
    ActiveProjects.reset();
    QRVGlobals()->Database.reset();
  } catch (...) {
    ReportCurrentException(this);
  }
}

bool TQRVClient::AskDisable() {
  bool option = QRVRegFactory()->CreateRegOptions()->GetShowDisableMessage();
  bool shift = vcl::GetKeyState(vcl::VK_SHIFT) < 0;
  if (!shift && !option) return false;
  // Shift held means the user wants out: Yes is the default then, No when only the option asks.
  vcl::UINT flags =
      vcl::MB_YESNO | vcl::MB_ICONQUESTION | (shift ? vcl::MB_DEFBUTTON1 : vcl::MB_DEFBUTTON2);
  return vcl::Application()->MessageBox("Would you like to disable Quorvane in this session?",
                                        QRVGlobals()->ProductName, flags) == vcl::IDYES;
}

std::string TQRVClient::GetIDString() { return "Brantmoor.Quorvane"; }

void TQRVClient::ExecuteVerb(int) {}

std::string TQRVClient::GetMenuName() { return Disabled ? "" : QRVGlobals()->MenuCaption; }

std::string TQRVClient::GetVerb(int) { return ""; }

uint16_t TQRVClient::GetVerbState(int) { return 0; }

int TQRVClient::GetVerbCount() {
  if (!ToolServices) return 0;
  try {
    if (MenuCreated) {
      Menu->Refresh();
    } else if (Menu->Install()) {
      // Set first: a tip's message box lets the IDE ask again meanwhile. The new items are
      // enabled as made; the refresh gives them their state before the menu first drops down.
      MenuCreated = true;
      Menu->Refresh();
      ShowTips();
    }
  } catch (...) {
    ReportCurrentException(this);
  }
  return 0;
}

void TQRVClient::ProjectChange() {
  if (!ToolServices) return;
  try {
    if (!ToolServices->GetProjectName().empty()) return;
    ActiveFiles->Clear();
    ActiveProjects->Clear();
    if (MenuCreated) Menu->Refresh();
  } catch (...) {
    ReportCurrentException(this);
  }
}

void TQRVClient::ShowTips() {
  const TQRVGlobals* globals = QRVGlobals();
  std::unique_ptr<TRegTips> tips = QRVRegFactory()->CreateRegTips();
  vcl::TApplication* app = vcl::Application();
  const vcl::UINT flags = vcl::MB_OK | vcl::MB_ICONINFORMATION;
  if (tips->GetShowUpdateTip()) {
    app->MessageBox("Tip: You can automatically update " + globals->ProductName + "\r" +
                        " by selecting " + globals->VCSName + "|Web |Check Updates ",
                    globals->ProductName, flags);
    tips->SetShowUpdateTip(false);
  }
  if (tips->GetShowNewSiteTip()) {
    app->MessageBox("New: The " + globals->ProductName + " web site is now open!" + "\r" +
                        "Select Quorvane from the 'Web' menu to get there!",
                    globals->ProductName, flags);
    tips->SetShowNewSiteTip(false);
  }
}

}  // namespace qrv
