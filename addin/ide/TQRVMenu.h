#pragma once
// The add-in's menus in the IDE: the "S&ourceSafe" menu under the item that the IDE made with the
// client's menu name, and "Open From SourceSafe..." in the IDE's File menu. The menu object keeps
// one command set of each kind for its life and decides which items are enabled from the IDE's
// current project and file. Made by the main factory's CreateMenu; the host's variant is
// TQRVMenuD3.

#include <memory>

#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVActiveFiles;
class TQRVActiveProjects;
class TQRVCommands;
class TQRVFileListBuilderFactory;
class TQRVFilesCommands;
class TQRVProjectCommands;

class TQRVMenu : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVMenu)
 public:
  // Neither tracker is owned; both outlive the menu.
  TQRVMenu(TQRVActiveProjects* activeProjects, TQRVActiveFiles* activeFiles);
  ~TQRVMenu() override;
  TQRVMenu(const TQRVMenu&) = delete;
  TQRVMenu& operator=(const TQRVMenu&) = delete;

  // Finds the IDE's menu item and fills it; false while the IDE has not made it yet.
  virtual bool Install() = 0;
  // The enabled state and captions of the top-level items, from the current project and file.
  virtual void Refresh() = 0;
  // The four "ShortCut" options onto the four "&Files..." items.
  virtual void ApplyShortCuts() = 0;

 protected:
  std::unique_ptr<TQRVFilesCommands> FilesCommands;
  std::unique_ptr<TQRVProjectCommands> ProjectCommands;
  std::unique_ptr<TQRVCommands> Commands;
  TQRVActiveProjects* ActiveProjects;
  TQRVActiveFiles* ActiveFiles;
  TQRVFileListBuilderFactory* BuilderFactory;
};

}  // namespace qrv
