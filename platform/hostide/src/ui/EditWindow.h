#pragma once
// A code editor window (class "TEditWindow"): the editor control ("TEditControl") with the
// module's text, the status bar ("TStatusBar": cursor position, modified, read-only state in the
// panel with identifier 2, insert mode) and the editor's local menu ("EditorLocalMenu").

#include <memory>

#include "hostide/Ide.h"
#include "vcl/Forms.h"

namespace vcl {
class TStatusBar;
class TPopupMenu;
}  // namespace vcl

namespace hostide {

class TEditControl;

class TEditWindow : public vcl::TForm {
  RTL_DECLARE_CLASS(TEditWindow)
 public:
  TEditWindow(vcl::TComponent* AOwner = nullptr, TIde* ide = nullptr,
              std::shared_ptr<TModule> module = nullptr);
  ~TEditWindow() override;

  TModule* Module() const { return module_.lock().get(); }
  TEditControl* Editor() const { return editor_; }
  vcl::TStatusBar* StatusBar() const { return statusBar_; }
  vcl::TPopupMenu* LocalMenu() const { return localMenu_; }
  // The word the status bar shows for a read-only buffer.
  static constexpr const char* ReadOnlyWord = "Read Only";

  // Takes the status panels from the buffer's state.
  void UpdateStatus();
  // A new buffer after a reload.
  void Rebind();
  // The module is closing: the window lets go of its buffer.
  void Detach();

 protected:
  void Activate() override;
  void DoClose(vcl::TCloseAction& Action) override;

 private:
  void BuildLocalMenu();

  TIde* ide_;
  std::weak_ptr<TModule> module_;
  TEditControl* editor_;
  vcl::TStatusBar* statusBar_;
  vcl::TPopupMenu* localMenu_;
  int listener_ = 0;
};

}  // namespace hostide
