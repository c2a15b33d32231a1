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
  int GetVerbCount() override;  // always 0
  uint16_t GetVerbState(int index) override;
  // With no project open any more, empties the trackers of the current file and project; an
  // opened project under source control logs in once (interim: LoginForOpenedProject).
  void ProjectChange() override;

  // The one-time tips, each shown once per user.
  void ShowTips();

  bool IsDisabled() const { return Disabled; }
  // The trackers; nullptr when disabled.
  TQRVActiveProjects* GetActiveProjects() const { return ActiveProjects.get(); }
  TQRVActiveFiles* GetActiveFiles() const { return ActiveFiles.get(); }

 private:
  void LoginForOpenedProject();
  // The question "Would you like to disable Quorvane in this session?"; true when answered Yes.
  bool AskDisable();

  bool Disabled = false;
  ota::TIToolServices* ToolServices = nullptr;  // the profile's; not owned
  std::unique_ptr<TQRVActiveProjects> ActiveProjects;
  std::unique_ptr<TQRVActiveFiles> ActiveFiles;
};

}  // namespace qrv
