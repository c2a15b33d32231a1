#pragma once
// The settings factory: makes the registry access and every settings object. Each object made here
// belongs to the caller. The host IDE's variant (registered by the library's start code) picks the
// layout of the IDE's editor settings.

#include <memory>
#include <string>

#include "addin/core/Singleton.h"
#include "addin/settings/TQRVRegistry.h"

namespace qrv {

class TRegUser;
class TRegWindow;
class TRegQRV;
class TRegIDE;
class TRegVSS;
class TRegAssoc;
class TRegProject;
class TRegOptions;
class TRegDiffView;
class TRegIntl;
class TRegTips;

class TQRVRegFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVRegFactory)
 public:
  // Access to the key RegRoot\name.
  virtual std::unique_ptr<TQRVRegistry> CreateRegistry(const std::string& name);
  virtual std::unique_ptr<TRegUser> CreateRegUser();
  virtual std::unique_ptr<TRegWindow> CreateRegWindow();
  virtual std::unique_ptr<TRegQRV> CreateRegQRV();
  // The Delphi 3 layout of the IDE's editor settings.
  virtual std::unique_ptr<TRegIDE> CreateRegIDE();
  virtual std::unique_ptr<TRegVSS> CreateRegVSS();
  virtual std::unique_ptr<TRegAssoc> CreateRegAssoc();
  // Opened for the project file (or folder).
  virtual std::unique_ptr<TRegProject> CreateRegProject(const std::string& projectPath);
  virtual std::unique_ptr<TRegOptions> CreateRegOptions();
  virtual std::unique_ptr<TRegDiffView> CreateRegDiffView();
  virtual std::unique_ptr<TRegIntl> CreateRegIntl();
  virtual std::unique_ptr<TRegTips> CreateRegTips();

 protected:
  TQRVRegFactory() = default;
};

// The Delphi 4 build's factory: the IDE's editor settings in the Delphi 4 layout.
class TQRVD4RegFactory : public TQRVRegFactory {
  QRV_DECLARE_SINGLETON(TQRVD4RegFactory)
 public:
  std::unique_ptr<TRegIDE> CreateRegIDE() override;

 protected:
  TQRVD4RegFactory() = default;
};

// The C++Builder 4 build's factory: as Delphi 4's.
class TQRVB4RegFactory : public TQRVD4RegFactory {
  QRV_DECLARE_SINGLETON(TQRVB4RegFactory)
 protected:
  TQRVB4RegFactory() = default;
};

// The settings factory (whatever variant is registered).
TQRVRegFactory* QRVRegFactory();

}  // namespace qrv
