#pragma once
// The base of the add-in's windows. A form remembers its window state, size and place per form
// class (under Window\<class name>), and handles the help hints of its own controls.
//
// Writing a window: derive from TQRVForm, build the design in the constructor, and let the most
// derived constructor end with AfterConstruction() (or leave it to the first Show): the stored
// placement is restored there, once the design, its border style above all, is complete. Free the
// window through its owner, FreeAndNil, Release or a TFormPtr, which all run BeforeDestruction
// while the form is still whole: that is where the placement is saved under the form's own class.

#include <memory>
#include <string>

#include "addin/settings/TRegWindow.h"
#include "vcl/Forms.h"

namespace qrv {

// Frees a form as the class library does: BeforeDestruction while it is whole, then delete.
struct TFormDeleter {
  void operator()(vcl::TCustomForm* Form) const;
};
// A window that the caller owns (what the form factory hands out).
template <class T>
using TFormPtr = std::unique_ptr<T, TFormDeleter>;

class TQRVForm : public vcl::TForm {
  RTL_DECLARE_CLASS(TQRVForm)
 public:
  // Sets the design values shared by every window, makes WindowSettings and reads "ShowHints".
  explicit TQRVForm(vcl::TComponent* AOwner = nullptr);
  ~TQRVForm() override;

  // Loads the stored placement, but only for a sizeable border (bsSizeable, bsSizeToolWin): a
  // dialog with a fixed border keeps its designed size and place. A window that places itself
  // replaces it.
  virtual void RestorePlacement();
  // Stores the placement, for every border style.
  virtual void SavePlacement();
  // Called with the hint of a control that is about to show it (the hint manager's event). Returns
  // false, touching nothing, unless the control belongs to this form. Otherwise: CanShow follows
  // "ShowHints", the hint shows in the balloon TQRVHelpHintWindow; a hint that is a whole number
  // other than 0 (a help context, not a text) is emptied; a non-empty hint also goes to the
  // simple-mode status bar "sbarStatus".
  virtual bool ShowHelpHint(std::string& HintStr, bool& CanShow, vcl::THintInfo& HintInfo);

  // Saves the placement (once), then the form's own teardown.
  void BeforeDestruction() override;

  static constexpr int HelpHintMaxWidth = 300;
  // Added to the application's hint hide pause.
  static constexpr int HelpHintExtraHideMs = 1000;

 protected:
  // Restores the placement (once) before OnCreate fires.
  void DoCreate() override;

  // The placement and the form's own values; made at construction, freed at destruction.
  std::unique_ptr<TRegWindow> WindowSettings;
  // The option "ShowHints" as read at construction.
  bool ShowHints = true;

 private:
  bool placementRestored_ = false;
  bool placementSaved_ = false;
};

}  // namespace qrv
