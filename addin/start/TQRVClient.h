#pragma once
// The add-in's version-control client: the object the IDE keeps for its whole run. It answers the
// IDE's questions about the add-in's identity and menu. The IDE's own version-control menu is not
// used for commands: the client names the menu but reports no verbs.

#include <cstdint>
#include <memory>
#include <string>

#include "ota/ToolIntf.h"
#include "ota/VcsIntf.h"
#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVActiveProjects;
class TQRVActiveFiles;
class TQRVMenu;
class TQRVNotifier;
class TIDEHook;
class TQRVOpenDialog;

class TQRVClient : public ota::TIVCSClient, public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVClient)
 public:
  // Asks whether to run without the add-in (Shift held, or the option "ShowDisableMessage"). The
  // IDE gets the client with one reference (ota::TInterface).
  TQRVClient();
  // Releases the SourceSafe database; a disabled client releases nothing.
  ~TQRVClient() override;

  std::string GetIDString() override;  // "Brantmoor.Quorvane"
  void ExecuteVerb(int index) override;
  std::string GetMenuName() override;  // empty when disabled, else the profile's MenuCaption
  std::string GetVerb(int index) override;
  // Always 0. Installs the add-in's menu at the first call that finds the IDE's menu item (then
  // shows the one-time tips), refreshes it at every later call.
  int GetVerbCount() override;
  uint16_t GetVerbState(int index) override;
  // With no project open any more, empties the trackers of the current file and project and
  // refreshes the menu (an opened project is the add-in notifier's).
  void ProjectChange() override;

  // The one-time tips, each shown once per user.
  void ShowTips();

  bool IsDisabled() const { return Disabled; }
  // The trackers; nullptr when disabled.
  TQRVActiveProjects* GetActiveProjects() const { return ActiveProjects.get(); }
  TQRVActiveFiles* GetActiveFiles() const { return ActiveFiles.get(); }
  // The menu; nullptr when disabled.
  TQRVMenu* GetMenu() const { return Menu.get(); }
  bool IsMenuCreated() const { return MenuCreated; }

 private:
  // The question "Would you like to disable Quorvane in this session?"; true when answered Yes.
  bool AskDisable();

  bool MenuCreated = false;
  bool Disabled = false;
  ota::TIToolServices* ToolServices = nullptr;  // the profile's; not owned
  std::unique_ptr<TQRVMenu> Menu;
  std::unique_ptr<TQRVNotifier> Notifier;  // registered with the IDE while it lives
  std::unique_ptr<TIDEHook> IDEHook;
  std::unique_ptr<TQRVOpenDialog> OpenDialogHook;
  std::unique_ptr<TQRVActiveProjects> ActiveProjects;
  std::unique_ptr<TQRVActiveFiles> ActiveFiles;
};

}  // namespace qrv
