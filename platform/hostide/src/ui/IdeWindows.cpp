#include "IdeWindows.h"

#include "DesignerWindow.h"
#include "EditControl.h"
#include "EditWindow.h"
#include "MainWindow.h"
#include "MenuInterfaces.h"
#include "SplashForm.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace hostide {

TIdeWindows::TIdeWindows(const THostVariant& variant)
    : ide_(std::make_unique<TIde>(variant, this)) {
  mainWindow_ = new TAppBuilder(vcl::Application(), ide_.get());
  mainWindow_->AfterConstruction();
  if (!vcl::Application()->MainForm()) vcl::Application()->SetMainForm(mainWindow_);
  vcl::Application()->SetTitle(variant.Name);
}

TIdeWindows::~TIdeWindows() { Shutdown(); }

void TIdeWindows::Start() {
  // The splash belongs to the application and has no name: an add-in loading now finds it so.
  auto* splash = new TSplashForm(vcl::Application(), ide_->Variant().Name);
  splash->AfterConstruction();
  splash->Show();
  vcl::Application()->ProcessMessages();
  ide_->Start();
  mainWindow_->CreateVcsMenu();
  mainWindow_->Show();
  delete splash;
  vcl::Application()->ProcessMessages();
}

void TIdeWindows::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The order keeps the add-in's code loaded while anything of it may still run: files close
  // (the add-in hears it) and their windows go with the components the add-in put on them, then
  // the client is released (it takes its menu items back), then the main window goes, and only
  // then is the add-in unloaded.
  ide_->CloseAll();
  for (auto& [module, w] : windows_) {
    delete w.editor;
    delete w.designer;
  }
  windows_.clear();
  vcl::FreeReleasedForms();
  ide_->ReleaseVcsClient();
  delete mainWindow_;
  mainWindow_ = nullptr;
  vcl::FreeReleasedForms();
  ide_.reset();
}

TIdeWindows::TModuleWindows* TIdeWindows::Find(const std::string& fileName) {
  if (!ide_) return nullptr;
  TModule* module = ide_->FindModule(fileName);
  auto it = windows_.find(module);
  return it == windows_.end() ? nullptr : &it->second;
}

TEditWindow* TIdeWindows::EditWindow(const std::string& fileName) {
  auto* w = Find(fileName);
  return w ? w->editor : nullptr;
}

TDesignerWindow* TIdeWindows::Designer(const std::string& fileName) {
  auto* w = Find(fileName);
  return w ? w->designer : nullptr;
}

ota::HWND TIdeWindows::ParentHandle() { return mainWindow_ ? mainWindow_->Handle() : nullptr; }

ota::TIMainMenuIntf* TIdeWindows::MainMenu() {
  return mainWindow_ ? NewMainMenuInterface(mainWindow_->MainMenu(), mainWindow_) : nullptr;
}

void TIdeWindows::ModuleOpened(TModule& module) {
  auto shared = ide_->SharedModule(module.FileName());
  TModuleWindows& w = windows_[&module];
  if (module.IsProjectModule()) return;  // the project source shows when asked for
  w.editor = new TEditWindow(vcl::Application(), ide_.get(), shared);
  w.editor->AfterConstruction();
  if (module.Form()) {
    w.designer = new TDesignerWindow(vcl::Application(), ide_.get(), shared);
    w.designer->AfterConstruction();
    w.designer->Show();
  }
  w.editor->Show();
  w.editor->BringToFront();
  if (w.editor->Editor()->CanFocus()) w.editor->FocusControl(w.editor->Editor());
}

void TIdeWindows::ModuleClosing(TModule& module) {
  auto it = windows_.find(&module);
  if (it == windows_.end()) return;
  if (mainWindow_ && !module.IsProjectModule()) mainWindow_->RememberClosedFile(module.FileName());
  if (it->second.editor) it->second.editor->Detach();
  // The window may be the one asking to close: it goes once its message is handled.
  for (vcl::TCustomForm* form : {static_cast<vcl::TCustomForm*>(it->second.editor),
                                 static_cast<vcl::TCustomForm*>(it->second.designer)}) {
    if (!form) continue;
    form->Hide();
    form->Release();
  }
  windows_.erase(it);
}

void TIdeWindows::ModuleReloaded(TModule& module) {
  auto it = windows_.find(&module);
  if (it == windows_.end()) return;
  if (it->second.editor) it->second.editor->Rebind();
  if (it->second.designer) it->second.designer->SyncFromForm();
}

bool TIdeWindows::ShowSource(TModule& module) {
  TModuleWindows& w = windows_[&module];
  if (!w.editor) {
    w.editor =
        new TEditWindow(vcl::Application(), ide_.get(), ide_->SharedModule(module.FileName()));
    w.editor->AfterConstruction();
  }
  w.editor->Show();
  w.editor->BringToFront();
  if (w.editor->Editor()->CanFocus()) w.editor->FocusControl(w.editor->Editor());
  ide_->SetCurrentFile(module.FileName());
  return true;
}

bool TIdeWindows::ShowForm(TModule& module) {
  auto it = windows_.find(&module);
  if (it == windows_.end() || !it->second.designer) return false;
  it->second.designer->Show();
  it->second.designer->BringToFront();
  return true;
}

void TIdeWindows::FormChanged(TModule& module) {
  auto it = windows_.find(&module);
  if (it != windows_.end() && it->second.designer) it->second.designer->SyncFromForm();
}

void TIdeWindows::ProjectChanged() {
  if (mainWindow_) mainWindow_->UpdateState();
}

void TIdeWindows::ControlsLockChanged() {
  if (mainWindow_) mainWindow_->UpdateState();
}

vcl::TComponent* TIdeWindows::DesignedComponent(TModule& module, const std::string& name) {
  auto it = windows_.find(&module);
  if (it == windows_.end() || !it->second.designer || !module.Form()) return nullptr;
  return rtl::SameText(name, module.Form()->Name) ? it->second.designer : nullptr;
}

void TIdeWindows::ProcessMessages() { vcl::Application()->ProcessMessages(); }

}  // namespace hostide
