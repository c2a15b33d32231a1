#pragma once
// The part of the IDE's main window that the client takes hold of when it starts: the Edit menu's
// lock-controls command, which toggles its check as the IDE's does. The client cannot start
// without it.
#include <memory>

#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace qrv::testing {

class TIdeMainForm {
 public:
  TIdeMainForm() : form_(std::make_unique<vcl::TForm>()) {
    auto* menu = new vcl::TMainMenu(form_.get());
    auto* edit = new vcl::TMenuItem(form_.get());
    edit->SetCaption("&Edit");
    lockItem = new vcl::TMenuItem(form_.get());
    lockItem->SetName("EditLockControlsItem");
    lockItem->SetCaption("Loc&k Controls");
    lockItem->OnClick = [this](vcl::TObject*) {
      lockItem->SetChecked(!lockItem->Checked());
      ++toggles;
    };
    edit->Add(lockItem);
    menu->Items()->Add(edit);
    form_->SetMenu(menu);
    vcl::Application()->SetMainForm(form_.get());
  }
  ~TIdeMainForm() { vcl::Application()->SetMainForm(nullptr); }

  vcl::TMenuItem* lockItem = nullptr;
  int toggles = 0;  // how often the IDE's own command ran

 private:
  std::unique_ptr<vcl::TForm> form_;
};

}  // namespace qrv::testing
