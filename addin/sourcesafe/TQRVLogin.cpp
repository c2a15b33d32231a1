#include "addin/sourcesafe/TQRVLogin.h"

#include "ssapi/Activation.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVLogin, rtl::TObject)

bool TQRVLogin::Login(const std::string&, ssapi::ComPtr<ssapi::IVSSDatabase>& Database) {
  Database = nullptr;
  return false;
}

bool TQRVLogin::LoginWithDialog(ssapi::ComPtr<ssapi::IVSSDatabase>& Database) {
  Database = nullptr;
  return false;
}

bool TQRVLogin::LoginByName(const std::string&, ssapi::ComPtr<ssapi::IVSSDatabase>& Database) {
  Database = nullptr;
  return false;
}

ssapi::ComPtr<ssapi::IVSSDatabase> TQRVLogin::OpenDatabase(const std::string&, const std::string&,
                                                           const std::string&) {
  return {};
}

ssapi::ComPtr<ssapi::IVSSDatabase> TQRVLogin::CreateDatabase() {
  return ssapi::CreateVSSDatabase();
}

void TQRVLogin::RepairAutomationServer() {}

bool TQRVLogin::RegisterServer(const std::string&) { return false; }

}  // namespace qrv
