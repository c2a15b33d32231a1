#pragma once
// The main factory: makes the login, the project associations and their tracker, the items, file
// lists and the tracker of the current file, the associated-files rules and the never-check-in
// masks, so that a host IDE's variant can substitute its own classes (the Delphi 4 and C++Builder
// 4 builds make TQRVD4Item).
// Every object made here belongs to the caller.

#include <memory>
#include <string>

#include "addin/core/Singleton.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace ota {
class TIModuleInterface;
}
namespace vcl {
class TCustomForm;
}

namespace qrv {

class TQRVLogin;
class TQRVActiveProjects;
class TQRVProjects;
class TQRVProject;
class TQRVItems;
class TQRVItem;
class TQRVActiveFiles;
class TQRVAssoc;
class TQRVDontCheckIn;
class TQRVMenu;
class TQRVNotifier;
class TQRVModuleNotifier;
class TIDEHook;
class TEditHookComp;
class TRegOptions;

class TQRVFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVFactory)
 public:
  virtual std::unique_ptr<TQRVLogin> CreateLogin();
  // With the profile's tool services.
  virtual std::unique_ptr<TQRVActiveProjects> CreateActiveProjects();
  virtual std::unique_ptr<TQRVProjects> CreateProjects();
  virtual std::unique_ptr<TQRVProject> CreateProject(const std::string& projectPath);
  virtual std::unique_ptr<TQRVProject> CreateProjectFromVCS(
      ssapi::ComPtr<ssapi::IVSSItem> vssProject, ssapi::ComPtr<ssapi::IVSSDatabase> database);
  virtual std::unique_ptr<TQRVItems> CreateItems();
  virtual std::unique_ptr<TQRVItem> CreateItemFromVCS(ssapi::ComPtr<ssapi::IVSSItem> vssItem,
                                                      ssapi::ComPtr<ssapi::IVSSDatabase> database);
  virtual std::unique_ptr<TQRVItem> CreateItemCopy(const TQRVItem& item);
  // project: not owned, may be nullptr.
  virtual std::unique_ptr<TQRVItem> CreateItemFromFile(const std::string& localPath,
                                                       TQRVProject* project);
  virtual std::unique_ptr<TQRVItem> CreateItemFromVCSPath(
      const std::string& path, ssapi::ComPtr<ssapi::IVSSDatabase> database);
  // With the profile's tool services; activeProjects is not owned.
  virtual std::unique_ptr<TQRVActiveFiles> CreateActiveFiles(TQRVActiveProjects* activeProjects);
  virtual std::unique_ptr<TQRVAssoc> CreateAssoc();
  // The never-check-in masks, read now.
  virtual std::unique_ptr<TQRVDontCheckIn> CreateDontCheckIn();
  // The SourceSafe menu (TQRVMenuD3) over the trackers (not owned). The menu lives in the IDE
  // integration above this folder: this operation is defined with the start code
  // (addin/start/TQRVFactoryIde.cpp), and the caller includes addin/ide/TQRVMenu.h.
  virtual std::unique_ptr<TQRVMenu> CreateMenu(TQRVActiveProjects* activeProjects,
                                               TQRVActiveFiles* activeFiles);
  // The IDE's notifiers and hooks, defined with CreateMenu. The module notifier frees itself when
  // its module goes (not registered yet: Register()); the editor hook belongs to its editor window.
  virtual std::unique_ptr<TQRVNotifier> CreateNotifier(TQRVActiveProjects* activeProjects,
                                                       TQRVActiveFiles* activeFiles);
  virtual TQRVModuleNotifier* CreateModuleNotifier(ota::TIModuleInterface* module,
                                                   std::unique_ptr<TQRVItem> item,
                                                   TRegOptions* options);
  virtual std::unique_ptr<TIDEHook> CreateIDEHook(TQRVActiveFiles* activeFiles,
                                                  TQRVActiveProjects* activeProjects);
  virtual TEditHookComp* CreateEditHook(vcl::TCustomForm* editWindow);

 protected:
  TQRVFactory() = default;
};

// The Delphi 4 build's factory: its items reload the IDE's modules the Delphi 4 way.
class TQRVD4Factory : public TQRVFactory {
  QRV_DECLARE_SINGLETON(TQRVD4Factory)
 public:
  std::unique_ptr<TQRVItem> CreateItemFromVCS(ssapi::ComPtr<ssapi::IVSSItem> vssItem,
                                              ssapi::ComPtr<ssapi::IVSSDatabase> database) override;
  std::unique_ptr<TQRVItem> CreateItemCopy(const TQRVItem& item) override;
  std::unique_ptr<TQRVItem> CreateItemFromFile(const std::string& localPath,
                                               TQRVProject* project) override;
  std::unique_ptr<TQRVItem> CreateItemFromVCSPath(
      const std::string& path, ssapi::ComPtr<ssapi::IVSSDatabase> database) override;

 protected:
  TQRVD4Factory() = default;
};

// The C++Builder 4 build's factory: as Delphi 4's.
class TQRVB4Factory : public TQRVD4Factory {
  QRV_DECLARE_SINGLETON(TQRVB4Factory)
 protected:
  TQRVB4Factory() = default;
};

// The main factory (whatever variant is registered).
TQRVFactory* QRVFactory();

}  // namespace qrv
