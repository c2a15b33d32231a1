/*
 * Shows one module's text in a window: a status bar at the bottom, the editor control filling the
 * rest, and a local menu on the editor. The module is held weakly and locked when it is needed, so
 * an open window does not keep it alive. Buffer changes come back through a listener that
 * refreshes the status panels. Detach cuts both the listener and the editor from the buffer, and
 * must run while the module still exists to do so.
 */
#include "EditWindow.h"

#include "EditControl.h"
#include "rtl/Paths.h"
#include "vcl/Menus.h"
#include "vcl/StatusBar.h"

namespace hostide {

RTL_DEFINE_CLASS(TEditWindow, vcl::TForm)

namespace {
// Panels of the status bar, by identifier (their order of creation).
constexpr int kPositionPanel = 0;
constexpr int kModifiedPanel = 1;
constexpr int kReadOnlyPanel = 2;
constexpr int kInsertPanel = 3;
}  // namespace

TEditWindow::TEditWindow(vcl::TComponent* AOwner, TIde* ide, std::shared_ptr<TModule> module)
    : vcl::TForm(AOwner), ide_(ide), module_(module) {
  SetBounds(40, 60, 640, 480);
  SetCaption(module ? module->FileName() : std::string());

  statusBar_ = new vcl::TStatusBar(this);
  statusBar_->SetName("StatusBar");
  statusBar_->SetParent(this);
  statusBar_->SetAlign(vcl::alBottom);
  for (int width : {80, 80, 80, 80}) statusBar_->Panels()->Add()->SetWidth(width);

  editor_ = new TEditControl(this);
  editor_->SetName("Editor");
  editor_->SetParent(this);
  editor_->SetAlign(vcl::alClient);

  localMenu_ = new vcl::TPopupMenu(this);
  localMenu_->SetName("EditorLocalMenu");
  editor_->SetPopupMenu(localMenu_);
  BuildLocalMenu();

  if (module) {
    editor_->SetBuffer(&module->Buffer());
    // The callback captures this window, so it must be unregistered before the window goes;
    // listener_ keeps the identifier for that, with 0 meaning none.
    listener_ = module->Buffer().AddListener([this] { UpdateStatus(); });
  }
  UpdateStatus();
}

TEditWindow::~TEditWindow() {
  // An expired module has taken its buffer with it, so the editor only drops its pointer and
  // nothing is unregistered.
  if (module_.expired())
    editor_->ForgetBuffer();
  else
    Detach();
}

void TEditWindow::Detach() {
  if (auto m = module_.lock()) {
    if (listener_) m->Buffer().RemoveListener(listener_);
    editor_->SetBuffer(nullptr);
  } else {
    editor_->ForgetBuffer();
  }
  listener_ = 0;
  module_.reset();
}

void TEditWindow::Rebind() {
  auto m = module_.lock();
  editor_->SetBuffer(m ? &m->Buffer() : nullptr);
  UpdateStatus();
}

void TEditWindow::BuildLocalMenu() {
  auto add = [this](const char* name, const char* caption, vcl::TNotifyEvent click) {
    auto* item = new vcl::TMenuItem(this);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(click);
    localMenu_->Items()->Add(item);
  };
  add("ecClosePage", "&Close Page", [this](vcl::TObject*) { Close(); });
  add("ecSave", "&Save", [this](vcl::TObject*) {
    if (auto m = module_.lock(); m && ide_) ide_->SaveModule(*m, false);
  });
  add("ecViewAsForm", "&View as Form", [this](vcl::TObject*) {
    if (auto m = module_.lock(); m && ide_ && m->Form()) ide_->Shell().ShowForm(*m);
  });
}

void TEditWindow::UpdateStatus() {
  auto m = module_.lock();
  auto panel = [this](int id) {
    return static_cast<vcl::TStatusPanel*>(statusBar_->Panels()->FindItemID(id));
  };
  if (!m) return;
  const TEditBuffer& b = m->Buffer();
  if (auto* p = panel(kPositionPanel))
    p->SetText(std::to_string(b.Cursor().Line) + ": " + std::to_string(b.Cursor().CharIndex + 1));
  if (auto* p = panel(kModifiedPanel)) p->SetText(b.Modified() ? "Modified" : "");
  if (auto* p = panel(kReadOnlyPanel)) p->SetText(b.ReadOnly() ? ReadOnlyWord : "");
  if (auto* p = panel(kInsertPanel)) p->SetText("Insert");
}

void TEditWindow::Activate() {
  vcl::TForm::Activate();
  if (auto m = module_.lock(); m && ide_) ide_->SetCurrentFile(m->FileName());
}

void TEditWindow::DoClose(vcl::TCloseAction& Action) {
  vcl::TForm::DoClose(Action);
  if (Action == vcl::caNone) return;
  // Closing the window closes the file; the IDE frees the window when the module goes.
  Action = vcl::caHide;
  if (auto m = module_.lock(); m && ide_) {
    // A project module stays open when its window closes; the window is only hidden and can be
    // shown again.
    if (m->IsProjectModule()) return;
    // The locked pointer keeps the module alive until this call returns, even if the IDE drops it
    // meanwhile.
    ide_->CloseFile(m->FileName());
  }
}

}  // namespace hostide
