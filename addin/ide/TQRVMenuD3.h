#pragma once
// The SourceSafe menu as the IDEs build it: the IDE's own item, found among the application's
// components by its exact caption, renamed "QRVMenuSS" and filled with the add-in's items; the
// File-menu item "Open From SourceSafe..." inserted after the IDE's "FileClosedFilesItem" through
// the tool interface. Opening a sub-menu refreshes its items. The items go again with the menu
// object, since their handlers call it.

#include <string>
#include <vector>

#include "addin/ide/TQRVMenu.h"
#include "ota/ToolIntf.h"
#include "ota/VirtIntf.h"
#include "vcl/Classes.h"

namespace vcl {
class TMenuItem;
}

namespace qrv {

class TQRVItem;
class TQRVProject;

class TQRVMenuD3 : public TQRVMenu {
  RTL_DECLARE_CLASS(TQRVMenuD3)
 public:
  TQRVMenuD3(TQRVActiveProjects* activeProjects, TQRVActiveFiles* activeFiles);
  ~TQRVMenuD3() override;

  bool Install() override;
  void Refresh() override;
  void ApplyShortCuts() override;

  // A new item without owner, enabled, without shortcut, inserted into parent at position, which
  // then moves on by one.
  virtual vcl::TMenuItem* AddMenuItem(vcl::TMenuItem* parent, int& position,
                                      vcl::TNotifyEvent click, const std::string& name,
                                      const std::string& caption);
  // The first menu item among the application's components whose caption is the profile's
  // MenuCaption, letter for letter; renamed, enabled and shown.
  virtual void FindIDEMenu();
  virtual void BuildItems();
  virtual void AddFileMenuItem();

  vcl::TMenuItem* IDEMenu() const { return ideMenu_; }

 private:
  using TFilesCommand = void (TQRVFilesCommands::*)(bool);
  // How a menu item runs a file command: with the current item, with tick mode 0.
  void RunFilesCommand(TFilesCommand command, bool withCurrentItem, bool noTicks);
  vcl::TNotifyEvent FilesCommand(TFilesCommand command, bool withCurrentItem, bool noTicks);
  // A sub-menu of a file command: the "&Current File" item named after the current file.
  void RefreshFileSubMenu(vcl::TMenuItem* parent, vcl::TMenuItem* current,
                          bool (*currentEnabled)(TQRVItem&));
  void RefreshAddSubMenu();
  void AddCurrentClick();

  vcl::TMenuItem* ideMenu_ = nullptr;
  ota::TIRef<ota::TIMenuItemIntf> fileMenuItem_;
  // The items of the top level, each owning its sub-items.
  std::vector<vcl::TMenuItem*> topItems_;
  vcl::TMenuItem *mnuGetLatest_ = nullptr, *mnuGetCurrent_ = nullptr, *mnuGetFiles_ = nullptr;
  vcl::TMenuItem *mnuCheckOut_ = nullptr, *mnuCheckOutCurrent_ = nullptr,
                 *mnuCheckOutFiles_ = nullptr;
  vcl::TMenuItem *mnuCheckIn_ = nullptr, *mnuCheckInCurrent_ = nullptr, *mnuCheckInFiles_ = nullptr;
  vcl::TMenuItem *mnuUndo_ = nullptr, *mnuUndoCurrent_ = nullptr, *mnuUndoFiles_ = nullptr;
  vcl::TMenuItem* mnuSynchronize_ = nullptr;
  vcl::TMenuItem *mnuAdd_ = nullptr, *mnuAddCurrent_ = nullptr, *mnuAddFiles_ = nullptr;
  vcl::TMenuItem *mnuRemove_ = nullptr, *mnuRemoveCurrent_ = nullptr;
  vcl::TMenuItem *mnuShowHistory_ = nullptr, *mnuShowDiff_ = nullptr, *mnuProjectDiff_ = nullptr,
                 *mnuShare_ = nullptr;
  // The Add sub-menu's first item adds the project itself while the project is not controlled.
  bool addProject_ = false;
};

}  // namespace qrv
