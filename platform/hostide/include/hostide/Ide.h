#pragma once
// The IDE without its windows: the open project, the open modules, the current file, the form
// designer's commands, the add-in notifiers and the version-control client. The windows (or a
// test) observe it through TIdeShell; add-ins reach it through its tool services.

#include <memory>
#include <string>
#include <vector>

#include "hostide/HostVariant.h"
#include "hostide/Module.h"
#include "hostide/ProjectSource.h"
#include "ota/ToolIntf.h"
#include "ota/VcsIntf.h"

namespace vcl {
class TComponent;
}

namespace hostide {

class TToolServices;
class TVersionControl;

// What the IDE's windows add to the model. Every method has a neutral default, so the model runs
// without windows (then it has no main window and no main menu).
class TIdeShell {
 public:
  virtual ~TIdeShell() = default;
  virtual ota::HWND ParentHandle() { return nullptr; }
  // The main menu interface with a reference for the caller, or nullptr.
  virtual ota::TIMainMenuIntf* MainMenu() { return nullptr; }
  virtual void ModuleOpened(TModule&) {}
  virtual void ModuleClosing(TModule&) {}
  virtual void ModuleReloaded(TModule&) {}
  virtual bool ShowSource(TModule&) { return true; }
  virtual bool ShowForm(TModule&) { return true; }
  virtual void FormChanged(TModule&) {}
  virtual void ProjectChanged() {}
  virtual void ControlsLockChanged() {}
  // The component object of a designed form's component; nullptr without a designer.
  virtual vcl::TComponent* DesignedComponent(TModule&, const std::string& /*name*/) {
    return nullptr;
  }
  virtual void ProcessMessages() {}
};

class TIde {
 public:
  explicit TIde(const THostVariant& variant, TIdeShell* shell = nullptr);
  ~TIde();
  TIde(const TIde&) = delete;
  TIde& operator=(const TIde&) = delete;

  const THostVariant& Variant() const { return variant_; }
  TIdeShell& Shell() { return *shell_; }
  void SetShell(TIdeShell* shell);
  // The IDE's tool services (the IDE holds the reference; AddRef to keep it longer).
  ota::TIToolServices* ToolServices();
  // Why the last failed call failed, for the user.
  const std::string& LastError() const { return lastError_; }

  // Start-up: writes the editor settings on the first start and loads the version-control
  // client registered for this host.
  void Start();
  // Writes the editor colour and font settings in the host's layout where they do not exist yet.
  void WriteEditorDefaults();

  // Projects. OpenProject closes the current project first; a project group opens as a file.
  bool OpenProject(const std::string& fileName);
  bool CloseProject();
  bool SaveProject();
  std::string ProjectName() const;  // empty when none is open
  TModule* ProjectModule() { return project_.get(); }
  // The units of the open project, the project file first.
  // Valid until the next call.
  const std::vector<TProjectUnit>& ProjectUnits() const;
  std::vector<std::string> ProjectForms() const;  // form files
  bool AddToProject(const std::string& fileName);
  bool RemoveFromProject(const std::string& fileName);

  // Files.
  TModule* OpenFile(const std::string& fileName);  // opens, or finds the open module
  bool CloseFile(const std::string& fileName);
  bool SaveFile(const std::string& fileName);
  bool ReloadFile(const std::string& fileName);
  bool SaveModule(TModule& module, bool force);
  TModule* FindModule(const std::string& fileName);
  std::shared_ptr<TModule> SharedModule(const std::string& fileName);
  TModule* FindFormModule(const std::string& formName);
  // The module whose form has that class, opened when a project unit holds it.
  TModule* FindModuleOfFormClass(const std::string& className);
  std::vector<TModule*> Modules();
  std::string CurrentFile() const { return currentFile_; }
  void SetCurrentFile(const std::string& fileName);

  // The form designer.
  bool ControlsLocked() const { return controlsLocked_; }
  void SetControlsLocked(bool locked);
  bool MoveForm(TModule& module, int top, int left);
  // Moves a control of the form; refused while the controls are locked.
  bool MoveComponent(TModule& module, const std::string& name, int top, int left);
  bool SetFormProperty(TModule& module, const std::string& component, const std::string& name,
                       const std::string& value);
  void SelectForm(TModule& module);

  // Add-in notifiers; a notifier may remove itself while it is told.
  bool AddNotifier(ota::TIAddInNotifier* notifier);
  bool RemoveNotifier(ota::TIAddInNotifier* notifier);
  // False when a notifier cancelled.
  bool FileNotification(ota::TFileNotification code, const std::string& fileName);

  // The version-control client; nullptr when none is loaded.
  ota::TIVCSClient* VcsClient();
  TVersionControl& VersionControl() { return *vcs_; }
  std::string VcsMenuName();
  int VcsVerbCount();  // asked when a menu opens and after every command
  // Releases the client and unloads the add-in.
  void ReleaseVersionControl();
  // Releases the client only; the add-in's code stays loaded until the IDE goes.
  void ReleaseVcsClient();
  // Closes the project and every file (the add-ins hear it).
  void CloseAll();

 private:
  std::shared_ptr<TModule> LoadModule(const std::string& fileName, bool projectModule);
  void DestroyModule(std::shared_ptr<TModule> module);
  void ProjectChange();
  bool Fail(std::string message);
  void FormModified(TModule& module);

  const THostVariant& variant_;
  TIdeShell defaultShell_;
  TIdeShell* shell_;
  TToolServices* toolServices_;
  std::unique_ptr<TVersionControl> vcs_;
  std::shared_ptr<TModule> project_;
  std::vector<std::shared_ptr<TModule>> modules_;
  std::vector<ota::TIAddInNotifier*> notifiers_;
  std::string currentFile_;
  bool controlsLocked_ = false;
  std::string lastError_;
  // The units as last parsed, for that project text: the tool services ask for them once per
  // index, and a project of thousands of units must not be parsed and resolved each time.
  struct TUnitsCache {
    const TModule* Project = nullptr;
    std::string FileName;
    std::string Text;
    std::vector<TProjectUnit> Units;
  };
  mutable TUnitsCache unitsCache_;
};

}  // namespace hostide
