#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmOpenFromSS.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "rtl/Exception.h"

// "Open from Source Control" on SourceSafe's current database, with the project named by the
// first argument (default "Sample") selected.
namespace qrv::addinwindow {
namespace {

const TRegisterWindow openFromSS("open-from-ss", [](const std::vector<std::string>& args,
                                                    const std::filesystem::path& png) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (!TQRVLogin().Login("", database)) throw rtl::Exception("no SourceSafe login");
  TFormPtr<TFrmOpenFromSS> form = QRVFormFactory()->CreateFrmOpenFromSS(database);
  form->Show();
  form->tvProjects->SetSelected(
      form->FindProjectNode("/" + (args.empty() ? std::string("Sample") : args[0])));
  SaveSnapshot(form.get(), png);
});

}  // namespace
}  // namespace qrv::addinwindow
