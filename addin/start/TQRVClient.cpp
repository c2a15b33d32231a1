#include "addin/start/TQRVClient.h"

#include "addin/core/ErrorReport.h"
#include "addin/core/Globals.h"
#include "addin/core/TQRVFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegTips.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVClient, rtl::TObject)

TQRVClient::TQRVClient() {
  if (AskDisable()) {
    Disabled = true;
    return;
  }
  Disabled = false;
  MenuCreated = false;
  ToolServices = QRVGlobals()->ToolServices;
  [[maybe_unused]] TQRVFactory* factory = QRVFactory();
  // Made here, in this order, as their classes come: ActiveProjects (CreateActiveProjects),
  // ActiveFiles (CreateActiveFiles(ActiveProjects)), Menu (CreateMenu(ActiveProjects,
  // ActiveFiles)), Notifier (CreateNotifier(ActiveProjects, ActiveFiles)), IDEHook
  // (CreateIDEHook(ActiveFiles, ActiveProjects)) and OpenDialogHook (with ActiveProjects); then
  // ToolServices->AddNotifier(Notifier).
  // Then the lock menu singleton (TQRVLockMenu), which attaches itself to the IDE's lock-controls
  // command.
  // Then the automatic update check: when the options' IsUpdateCheckDue, a TQRVCommands set runs
  // CheckUpdates quietly (which records the new "LastCheck").
}

TQRVClient::~TQRVClient() {
  if (Disabled) return;
  try {
    // Here, as they come: ToolServices->RemoveNotifier(Notifier), then Notifier, OpenDialogHook,
    // Menu, IDEHook, ActiveFiles and ActiveProjects are freed in this order.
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
      // Menu->Refresh(): the enabled state and captions of the menu's items.
    } else {
      // Menu->Install() (find the IDE's item named MenuCaption, build the tree, add the File
      // menu's item, apply the shortcuts); when it succeeds, MenuCreated = true and ShowTips().
      // Until then the next call tries again.
    }
  } catch (...) {
    ReportCurrentException(this);
  }
  return 0;
}

void TQRVClient::ProjectChange() {
  if (!ToolServices) return;
  try {
    if (ToolServices->GetProjectName().empty()) {
      // No project is open any more: ActiveFiles->Clear(), ActiveProjects->Clear() and
      // Menu->Refresh() go here as those objects come.
    }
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
