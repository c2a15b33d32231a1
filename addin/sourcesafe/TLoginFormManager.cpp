/*
 * Keeps one login dialog from Initialize to Finalize and runs each login through it. ShowLogin
 * prepares and shows it, and the getters then read the results straight from the dialog's fields,
 * so nothing is copied here and the getters need the dialog to exist.
 */
#include "addin/sourcesafe/TLoginFormManager.h"

#include "addin/forms/TQRVFormFactory.h"

namespace qrv {

RTL_DEFINE_CLASS(TLoginFormManager, TSingleton)

TLoginFormManager* LoginFormManager() { return TLoginFormManager::_Instance(); }

void TLoginFormManager::Initialize() { form_ = QRVFormFactory()->CreateFrmLogin(); }

void TLoginFormManager::Finalize() {
  try {
    form_.reset();
  } catch (...) {
    // The add-in is going away: a dialog that fails to free itself must not stop that.
  }
}

std::string TLoginFormManager::GetUserName() { return form_->UserName; }

std::string TLoginFormManager::GetPassword() { return form_->Password; }

ssapi::ComPtr<ssapi::IVSSDatabase> TLoginFormManager::GetDatabase() { return form_->Database; }

bool TLoginFormManager::GetSavePassword() { return form_->SavePassword; }

vcl::TModalResult TLoginFormManager::ShowLogin(const std::string& User, const std::string& IniPath,
                                               const std::string& Status) {
  // Tested before anything is changed, so a refused request leaves the status text and the entries
  // of the showing dialog as they are.
  if (form_->Visible()) return vcl::mrCancel;
  form_->sbarLoginStatus->SetSimpleText(Status);
  form_->Prepare(User, IniPath);
  return form_->ShowModal();
}

}  // namespace qrv
