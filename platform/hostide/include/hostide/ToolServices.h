#pragma once
// The IDE's implementation of the tool interface: tool services over TIde and the module,
// editor, reader, form and component interfaces over its modules. An interface keeps only a weak
// hold on its module: once the module is closed, its calls answer "nothing".

#include <memory>
#include <string>

#include "hostide/Module.h"
#include "ota/ToolIntf.h"

namespace hostide {

class TIde;

class TToolServices : public ota::TIToolServices {
 public:
  explicit TToolServices(TIde* ide) : ide_(ide) {}
  // The IDE goes away: every later call answers "nothing".
  void Detach() { ide_ = nullptr; }

  bool CloseProject() override;
  bool OpenProject(const std::string& projName) override;
  bool SaveProject() override;
  bool CloseFile(const std::string& fileName) override;
  bool SaveFile(const std::string& fileName) override;
  bool OpenFile(const std::string& fileName) override;
  bool ReloadFile(const std::string& fileName) override;
  ota::HWND GetParentHandle() override;
  std::string GetProjectName() override;
  int GetUnitCount() override;
  std::string GetUnitName(int index) override;
  int GetFormCount() override;
  std::string GetFormName(int index) override;
  std::string GetCurrentFile() override;
  bool IsFileOpen(const std::string& fileName) override;
  ota::TIModuleInterface* GetModuleInterface(const std::string& fileName) override;
  ota::TIModuleInterface* GetFormModuleInterface(const std::string& formName) override;
  ota::TIMainMenuIntf* GetMainMenu() override;
  bool AddNotifier(ota::TIAddInNotifier* addInNotifier) override;
  bool RemoveNotifier(ota::TIAddInNotifier* addInNotifier) override;
  std::string GetBaseRegistryKey() override;

 private:
  TIde* ide_;
};

// A new module interface (one reference) for an open module.
ota::TIModuleInterface* NewModuleInterface(TIde* ide, const std::shared_ptr<TModule>& module);

}  // namespace hostide
