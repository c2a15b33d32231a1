/*
 * Passes each tool services call on to the IDE object behind ide_ and turns its answer into the
 * plain types of the interface. Without an IDE a call does nothing and gives a neutral result:
 * false, 0, an empty string or a null pointer. Units and forms are read by a count and an index,
 * and the project's list is fetched again on each call, so an index holds only as long as the
 * project stays unchanged. Modules are handed out through NewModuleInterface.
 */
#include "hostide/ToolServices.h"

#include "hostide/Ide.h"

namespace hostide {

bool TToolServices::CloseProject() { return ide_ && ide_->CloseProject(); }
bool TToolServices::OpenProject(const std::string& projName) {
  return ide_ && ide_->OpenProject(projName);
}
bool TToolServices::SaveProject() { return ide_ && ide_->SaveProject(); }
bool TToolServices::CloseFile(const std::string& fileName) {
  return ide_ && ide_->CloseFile(fileName);
}
bool TToolServices::SaveFile(const std::string& fileName) {
  return ide_ && ide_->SaveFile(fileName);
}
// The IDE answers with a pointer, and only whether it is null reaches the caller.
bool TToolServices::OpenFile(const std::string& fileName) {
  return ide_ && ide_->OpenFile(fileName) != nullptr;
}
bool TToolServices::ReloadFile(const std::string& fileName) {
  return ide_ && ide_->ReloadFile(fileName);
}
ota::HWND TToolServices::GetParentHandle() { return ide_ ? ide_->Shell().ParentHandle() : nullptr; }
std::string TToolServices::GetProjectName() { return ide_ ? ide_->ProjectName() : std::string(); }

int TToolServices::GetUnitCount() {
  return ide_ ? static_cast<int>(ide_->ProjectUnits().size()) : 0;
}

std::string TToolServices::GetUnitName(int index) {
  if (!ide_) return {};
  const auto& units = ide_->ProjectUnits();
  // The size is cast to int so that a negative index compares as negative. With three units, 0 to
  // 2 are valid, while -1 and 3 give an empty string instead of reading outside the list.
  if (index < 0 || index >= static_cast<int>(units.size())) return {};
  return units[index].FileName;
}

int TToolServices::GetFormCount() {
  return ide_ ? static_cast<int>(ide_->ProjectForms().size()) : 0;
}

std::string TToolServices::GetFormName(int index) {
  if (!ide_) return {};
  auto forms = ide_->ProjectForms();
  if (index < 0 || index >= static_cast<int>(forms.size())) return {};
  return forms[index];
}

std::string TToolServices::GetCurrentFile() { return ide_ ? ide_->CurrentFile() : std::string(); }

bool TToolServices::IsFileOpen(const std::string& fileName) {
  return ide_ && ide_->FindModule(fileName) != nullptr;
}

// A file for which SharedModule finds no module gives null, and no interface is made.
ota::TIModuleInterface* TToolServices::GetModuleInterface(const std::string& fileName) {
  if (!ide_) return nullptr;
  auto module = ide_->SharedModule(fileName);
  return module ? NewModuleInterface(ide_, module) : nullptr;
}

ota::TIModuleInterface* TToolServices::GetFormModuleInterface(const std::string& formName) {
  if (!ide_) return nullptr;
  TModule* module = ide_->FindFormModule(formName);
  // FindFormModule gives a plain pointer, but NewModuleInterface takes what SharedModule returns,
  // so the module is looked up a second time by its file name.
  return module ? NewModuleInterface(ide_, ide_->SharedModule(module->FileName())) : nullptr;
}

ota::TIMainMenuIntf* TToolServices::GetMainMenu() {
  return ide_ ? ide_->Shell().MainMenu() : nullptr;
}

bool TToolServices::AddNotifier(ota::TIAddInNotifier* addInNotifier) {
  return ide_ && ide_->AddNotifier(addInNotifier);
}

bool TToolServices::RemoveNotifier(ota::TIAddInNotifier* addInNotifier) {
  return ide_ && ide_->RemoveNotifier(addInNotifier);
}

std::string TToolServices::GetBaseRegistryKey() {
  return ide_ ? ide_->Variant().BaseRegistryKey() : std::string();
}

}  // namespace hostide
