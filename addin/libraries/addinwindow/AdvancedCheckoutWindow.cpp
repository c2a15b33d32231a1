#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/settings/TFlags.h"

// The check-out's advanced options panel, as a file list dialog shows it under "Ad&vanced..": its
// three-state boxes still grey, the replace mode set to "Ask".
namespace qrv::addinwindow {
namespace {

const TRegisterWindow advancedCheckout("advanced-checkout", [](const std::vector<std::string>&,
                                                               const std::filesystem::path& png) {
  TFlags flags;
  TFormPtr<TFrmAdvancedCheckout> form = QRVFormFactory()->CreateFrmAdvancedCheckout(nullptr);
  form->Flags = &flags;
  form->Show();
  form->cboxReplace->SetItemIndex(1);
  SaveSnapshot(form.get(), png);
});

}  // namespace
}  // namespace qrv::addinwindow
