#pragma once
// The add-in's version-control client: the object the IDE keeps for its whole run. It owns the
// add-in's long-lived IDE objects and answers the IDE's questions about its identity and menu.
// The IDE's own version-control menu is not used for commands: the client names the menu but
// reports no verbs, and takes the IDE's request for the verb count as the moment to build (once)
// and refresh its own menu tree under the IDE's menu item.

#include <cstdint>
#include <string>

#include "ota/VcsIntf.h"
#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVClient : public ota::TIVCSClient, public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVClient)
 public:
  // Asks whether to run without the add-in (Shift held, or the option "ShowDisableMessage"); when
  // not, creates the long-lived objects and registers the notifier with the IDE. The IDE gets the
  // client with one reference (ota::TInterface).
  TQRVClient();
  // Unregisters and frees what the constructor made and releases the SourceSafe database; a
  // disabled client frees nothing.
  ~TQRVClient() override;

  std::string GetIDString() override;  // "Brantmoor.Quorvane"
  void ExecuteVerb(int index) override;
  std::string GetMenuName() override;  // empty when disabled, else the profile's MenuCaption
  std::string GetVerb(int index) override;
  // Always 0. Installs the add-in's menu at the first call that finds the IDE's menu item, then
  // refreshes it at every call; failures are reported, never passed to the IDE.
  int GetVerbCount() override;
  uint16_t GetVerbState(int index) override;
  // With no project left open, empties the trackers and refreshes the menu.
  void ProjectChange() override;

  // The one-time tips, each shown once per user; called once the menu is installed.
  void ShowTips();

  bool IsDisabled() const { return Disabled; }
  bool IsMenuCreated() const { return MenuCreated; }

 private:
  // The question "Would you like to disable Quorvane in this session?"; true when answered Yes.
  bool AskDisable();

  bool MenuCreated = false;
  ota::TIToolServices* ToolServices = nullptr;  // the IDE's; not owned; empty when disabled
  // Menu (TQRVMenu, CreateMenu) goes here.
  // Notifier (TQRVNotifier, CreateNotifier) goes here.
  // ActiveProjects (TQRVActiveProjects, CreateActiveProjects) goes here.
  // ActiveFiles (TQRVActiveFiles, CreateActiveFiles) goes here.
  // IDEHook (TIDEHook, CreateIDEHook) goes here.
  bool Disabled = false;
  // OpenDialogHook (TQRVOpenDialog, made with ActiveProjects) goes here.
};

}  // namespace qrv
