#pragma once
// Window settings (key Window): per form class, the window state and bounds and the form's own
// sizes and choices, under Window\<run-time class name of the form>.

#include <string>

#include "addin/settings/TReg.h"
#include "vcl/Forms.h"

namespace qrv {

class TRegWindow : public TReg {
  RTL_DECLARE_CLASS(TRegWindow)
 public:
  // Restores the saved state; the saved bounds only apply to a form in the normal state. A
  // negative top or left becomes 0.
  virtual void LoadPlacement(vcl::TCustomForm& form);
  // Saves the state, and the bounds when the form is in the normal state.
  virtual void SavePlacement(vcl::TCustomForm& form);
  virtual int ReadFormInteger(vcl::TCustomForm& form, const std::string& name, int defaultValue);
  virtual void WriteFormInteger(vcl::TCustomForm& form, const std::string& name, int value);
  virtual std::string ReadFormString(vcl::TCustomForm& form, const std::string& name,
                                     const std::string& defaultValue);
  virtual void WriteFormString(vcl::TCustomForm& form, const std::string& name,
                               const std::string& value);

 private:
  void SelectForm(const vcl::TCustomForm& form);
};

}  // namespace qrv
