#include "AddinWindowRegistry.h"
#include "addin/core/EQRVException.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/viewers/TFrmExploreProj.h"

// addin-window explore-project <png> [SourceSafe path]: "Explore Project" on a project of
// SourceSafe's current database ("/" when none is given) with its drop-down of sub-projects open.

namespace qrv::addinwindow {
namespace {

const TRegisterWindow exploreProject("explore-project", [](const std::vector<std::string>& args,
                                                           const std::filesystem::path& png) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (!QRVFactory()->CreateLogin()->Login("", database)) throw EQRVException("no login");
  TFormPtr<TFrmExploreProj> form = QRVFormFactory()->CreateFrmExploreProj(database);
  form->SetPath(args.empty() ? "/" : args[0]);
  form->Show();
  form->cboxProjectName->SetDroppedDown(true);
  SaveSnapshot(form.get(), png);
  form->cboxProjectName->SetDroppedDown(false);
});

}  // namespace
}  // namespace qrv::addinwindow
