// The Delphi 3 IDE as far as its settings go, for windows that read the IDE's editor settings.
#pragma once

#include <string>

#include "ota/ToolIntf.h"

namespace qrv::addinwindow {

// The Delphi 3 IDE as far as its settings go: the add-in finds the editor's font and colours under
// its base registry key (written there by the IDE's earlier run in the demo), and nothing is open.
class TDelphi3Settings : public ota::TIToolServices {
 public:
  bool CloseProject() override { return false; }
  bool OpenProject(const std::string&) override { return false; }
  bool SaveProject() override { return false; }
  bool CloseFile(const std::string&) override { return false; }
  bool SaveFile(const std::string&) override { return false; }
  bool OpenFile(const std::string&) override { return false; }
  bool ReloadFile(const std::string&) override { return false; }
  ota::HWND GetParentHandle() override { return nullptr; }
  std::string GetProjectName() override { return {}; }
  int GetUnitCount() override { return 0; }
  std::string GetUnitName(int) override { return {}; }
  int GetFormCount() override { return 0; }
  std::string GetFormName(int) override { return {}; }
  std::string GetCurrentFile() override { return {}; }
  bool IsFileOpen(const std::string&) override { return false; }
  ota::TIModuleInterface* GetModuleInterface(const std::string&) override { return nullptr; }
  ota::TIModuleInterface* GetFormModuleInterface(const std::string&) override { return nullptr; }
  ota::TIMainMenuIntf* GetMainMenu() override { return nullptr; }
  bool AddNotifier(ota::TIAddInNotifier*) override { return false; }
  bool RemoveNotifier(ota::TIAddInNotifier*) override { return false; }
  std::string GetBaseRegistryKey() override { return "Software\\Borland\\Delphi\\3.0"; }
};

}  // namespace qrv::addinwindow
