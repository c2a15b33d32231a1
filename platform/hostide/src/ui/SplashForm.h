#pragma once
// The splash window shown while the IDE starts: owned by the application, with no component name
// (add-ins look for it that way to place their own splash below it), gone when the start is over.

#include "vcl/Forms.h"

namespace hostide {

class TSplashForm : public vcl::TForm {
  RTL_DECLARE_CLASS(TSplashForm)
 public:
  explicit TSplashForm(vcl::TComponent* AOwner = nullptr, const std::string& title = {});

 protected:
  void Paint() override;

 private:
  std::string title_;
};

}  // namespace hostide
