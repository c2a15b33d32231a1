#include "AddinWindowRegistry.h"
#include "addin/core/EQRVException.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/viewers/TFrmLabel.h"

// addin-window label <png> [SourceSafe path]: the label dialog for an item of SourceSafe's current
// database ($/Sample when none is given), with the next label proposed.

namespace qrv::addinwindow {
namespace {

const TRegisterWindow label("label", [](const std::vector<std::string>& args,
                                        const std::filesystem::path& png) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (!QRVFactory()->CreateLogin()->Login("", database)) throw EQRVException("no login");
  const std::string path = args.empty() ? "$/Sample" : args[0];
  TFormPtr<TFrmLabel> form =
      QRVFormFactory()->CreateFrmLabel(database, database->VSSItem(path, false));
  form->Show();
  SaveSnapshot(form.get(), png);
});

}  // namespace
}  // namespace qrv::addinwindow
