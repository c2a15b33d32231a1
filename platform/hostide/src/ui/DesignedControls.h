#pragma once
// The controls of a form file made with the class library, as the running form will have them:
// labels, buttons, edits, list views, status bars... at their places with their captions, items,
// columns and alignment; the form's main menu as a menu bar. Components that are no controls
// (menus, dialogs, timers) show as small icons with their names, as a form designer shows them.
// Classes the class library does not have show as framed boxes with their names.

#include <functional>
#include <string>

#include "hostide/FormFile.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"

namespace vcl {
class TCustomForm;
class TMainMenu;
}  // namespace vcl

namespace hostide {

// The size of a non-visual component's icon on the designed form.
constexpr int kComponentIconSize = 28;

// True for an object of the form file that is no control (it has no place of its own on the
// form's client area: menus, dialogs, timers).
bool IsNonVisual(const TFormObject& object);

// A non-visual component on the designed form: its icon with its name under it.
class TComponentIcon : public vcl::TGraphicControl {
  RTL_DECLARE_CLASS(TComponentIcon)
 public:
  explicit TComponentIcon(vcl::TComponent* AOwner = nullptr) : vcl::TGraphicControl(AOwner) {}
  void SetComponent(const std::string& name, const std::string& className);
  const std::string& ComponentClass() const { return className_; }

 protected:
  void Paint() override;

 private:
  std::string className_;
};

// Makes the controls of object's children on parent (recursively, for children of panels and
// group boxes). Each control made is passed to made (to put it into design mode).
void BuildDesignedControls(const TFormObject& object, vcl::TWinControl* parent,
                           const std::function<void(vcl::TControl*)>& made);

// Applies the form file's properties of object to a control made from it (bounds, caption, ...).
void ApplyDesignedProperties(const TFormObject& object, vcl::TControl* control);

// The main menu the form names in its "Menu" property, made with its items (owned by owner);
// nullptr when the form has none.
vcl::TMainMenu* BuildDesignedMenu(const TFormObject& form, vcl::TComponent* owner);

}  // namespace hostide
