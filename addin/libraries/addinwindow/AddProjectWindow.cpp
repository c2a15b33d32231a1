#include <memory>

#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmAddProject.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Exception.h"

// "Add project to source control" on SourceSafe's current database, prepared for the IDE project
// file of the first argument (default C:\Work\Inventory\Stock\Stock.dpr, a project whose folders
// SourceSafe does not hold yet, so the dialog proposes them).
namespace qrv::addinwindow {
namespace {

const TRegisterWindow addProject("add-project", [](const std::vector<std::string>& args,
                                                   const std::filesystem::path& png) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (!TQRVLogin().Login("", database)) throw rtl::Exception("no SourceSafe login");
  std::unique_ptr<TQRVProject> project = QRVFactory()->CreateProject(
      args.empty() ? std::string("C:\\Work\\Inventory\\Stock\\Stock.dpr") : args[0]);
  TFormPtr<TFrmAddProject> form = QRVFormFactory()->CreateFrmAddProject(database);
  PrepareAddProject(*form, project.get());
  form->Show();
  SaveSnapshot(form.get(), png);
  form.reset();
});

}  // namespace
}  // namespace qrv::addinwindow
