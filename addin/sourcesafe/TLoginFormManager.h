#pragma once
// The owner of the one login dialog of the add-in's run, so that a second login request while the
// dialog shows is refused instead of stacking dialogs.

#include <string>

#include "addin/core/Singleton.h"
#include "addin/forms/TQRVForm.h"
#include "addin/sourcesafe/TFrmLogin.h"
#include "ssapi/SourceSafe.h"
#include "vcl/Controls.h"

namespace qrv {

class TLoginFormManager : public TSingleton {
  QRV_DECLARE_SINGLETON(TLoginFormManager)
 public:
  // What the dialog's last successful OK gave.
  virtual std::string GetUserName();
  virtual std::string GetPassword();
  virtual ssapi::ComPtr<ssapi::IVSSDatabase> GetDatabase();
  virtual bool GetSavePassword();

  // Shows the dialog modally for User and IniPath with Status in its status line; mrOK when the
  // user logged in. Cancel at once when the dialog is showing already.
  vcl::TModalResult ShowLogin(const std::string& User, const std::string& IniPath,
                              const std::string& Status);

  // The dialog itself (for the tests and the demo).
  TFrmLogin* Form() const { return form_.get(); }

 protected:
  TLoginFormManager() = default;
  void Initialize() override;
  void Finalize() override;

 private:
  TFormPtr<TFrmLogin> form_;
};

TLoginFormManager* LoginFormManager();

}  // namespace qrv
