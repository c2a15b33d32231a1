#pragma once
// The IDE's main window (class "TAppBuilder"): the caption with the IDE's and the open project's
// names, the menu bar with the File, Edit, Project, version control and Help menus, under it the
// speed bar ("SpeedBar") and the component palette ("TabControl"), and the file and project open
// dialogs ("OpenFileDialog", "OpenProjectDialog"). Opening any menu of the bar, and every command,
// asks the version-control client for its verb count.

#include <string>
#include <vector>

#include "vcl/Forms.h"

namespace vcl {
class TPageControl;
class TPanel;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
}  // namespace vcl

namespace hostide {

class TIde;

class TAppBuilder : public vcl::TForm {
  RTL_DECLARE_CLASS(TAppBuilder)
 public:
  TAppBuilder(vcl::TComponent* AOwner = nullptr, TIde* ide = nullptr);

  vcl::TMainMenu* MainMenu() const { return mainMenu_; }
  vcl::TOpenDialog* OpenFileDialog() const { return openFileDialog_; }
  vcl::TOpenDialog* OpenProjectDialog() const { return openProjectDialog_; }
  vcl::TMenuItem* LockControlsItem() const { return lockItem_; }
  vcl::TMenuItem* VcsMenuItem() const { return vcsItem_; }
  vcl::TPanel* SpeedBar() const { return speedBar_; }
  vcl::TPageControl* Palette() const { return palette_; }

  // Makes the version-control menu with the client's menu name (none when the name is empty).
  void CreateVcsMenu();
  // Follows the IDE's state: caption, lock item, reopen list.
  void UpdateState();
  void RememberClosedFile(const std::string& fileName);
  // Asks the client for its verbs and shows them in the version-control menu.
  void AskVerbs();

 protected:
  void DoClose(vcl::TCloseAction& Action) override;

 private:
  vcl::TMenuItem* AddItem(vcl::TMenuItem* parent, const char* name, const char* caption,
                          vcl::TNotifyEvent click);
  // Runs a menu command, reports a failure, then asks the client for its verbs.
  void Command(const std::function<bool()>& action);
  void RebuildReopenMenu();
  void BuildSpeedBar();
  void BuildPalette();

  TIde* ide_;
  vcl::TMainMenu* mainMenu_;
  vcl::TOpenDialog* openFileDialog_;
  vcl::TOpenDialog* openProjectDialog_;
  vcl::TPanel* speedBar_ = nullptr;
  vcl::TPageControl* palette_ = nullptr;
  vcl::TMenuItem* fileMenu_ = nullptr;
  vcl::TMenuItem* reopenItem_ = nullptr;
  vcl::TMenuItem* lockItem_ = nullptr;
  vcl::TMenuItem* helpMenu_ = nullptr;
  vcl::TMenuItem* vcsItem_ = nullptr;
  std::vector<vcl::TMenuItem*> verbItems_;
  std::vector<std::string> closedFiles_;
};

}  // namespace hostide
