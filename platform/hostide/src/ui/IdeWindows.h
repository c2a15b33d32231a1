#pragma once
// The IDE with its windows: the main window, one code editor window per open file and one
// designer per form, all owned by the application object as the IDE's own windows are. It is the
// model's shell: the model tells it what changed, the windows tell the model what the user did.

#include <map>
#include <memory>
#include <string>

#include "hostide/Ide.h"

namespace hostide {

class TAppBuilder;
class TEditWindow;
class TDesignerWindow;

class TIdeWindows : public TIdeShell {
 public:
  explicit TIdeWindows(const THostVariant& variant);
  ~TIdeWindows() override;
  TIdeWindows(const TIdeWindows&) = delete;
  TIdeWindows& operator=(const TIdeWindows&) = delete;

  TIde& Ide() { return *ide_; }
  TAppBuilder* MainWindow() const { return mainWindow_; }
  TEditWindow* EditWindow(const std::string& fileName);
  TDesignerWindow* Designer(const std::string& fileName);

  // The start: the main window, the splash while the version-control client loads, the client's
  // menu. The splash is gone when this returns.
  void Start();
  // Closes the project and the files, releases the client and frees the windows.
  void Shutdown();

  // TIdeShell
  ota::HWND ParentHandle() override;
  ota::TIMainMenuIntf* MainMenu() override;
  void ModuleOpened(TModule& module) override;
  void ModuleClosing(TModule& module) override;
  void ModuleReloaded(TModule& module) override;
  bool ShowSource(TModule& module) override;
  bool ShowForm(TModule& module) override;
  void FormChanged(TModule& module) override;
  void ProjectChanged() override;
  void ControlsLockChanged() override;
  vcl::TComponent* DesignedComponent(TModule& module, const std::string& name) override;
  void ProcessMessages() override;

 private:
  struct TModuleWindows {
    TEditWindow* editor = nullptr;
    TDesignerWindow* designer = nullptr;
  };
  TModuleWindows* Find(const std::string& fileName);

  std::unique_ptr<TIde> ide_;
  TAppBuilder* mainWindow_ = nullptr;
  std::map<TModule*, TModuleWindows> windows_;
  bool shutDown_ = false;
};

}  // namespace hostide
