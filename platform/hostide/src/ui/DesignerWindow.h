#pragma once
// The form designer of a unit with a form: a window placed where the form file says, showing the
// form as it will run (caption, menu bar, the class library's controls) with its non-visual
// components as icons. Moving the window moves the designed form; activating it selects the form.
// Both reach the add-ins as module notifications through the IDE.

#include <memory>

#include "hostide/Ide.h"
#include "vcl/Forms.h"

namespace vcl {
class TMainMenu;
}

namespace hostide {

class TDesignSurface;

class TDesignerWindow : public vcl::TForm {
  RTL_DECLARE_CLASS(TDesignerWindow)
 public:
  TDesignerWindow(vcl::TComponent* AOwner = nullptr, TIde* ide = nullptr,
                  std::shared_ptr<TModule> module = nullptr);

  TModule* Module() const { return module_.lock().get(); }
  // Takes position, size and caption from the designed form.
  void SyncFromForm();
  vcl::TCustomControl* Surface() const;

 protected:
  void BoundsChanged() override;
  void Activate() override;
  void DoClose(vcl::TCloseAction& Action) override;

 private:
  TIde* ide_;
  std::weak_ptr<TModule> module_;
  TDesignSurface* surface_;
  vcl::TMainMenu* menu_ = nullptr;
  std::string menuShape_;
  bool syncing_ = false;
};

}  // namespace hostide
