#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmOpenFromVCS.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "rtl/Exception.h"
#include "vcl/Robot.h"

// "Open From Source Control Database" on SourceSafe's current database: the project of the first
// argument (default "Sample") with its files, the file of the second (default "Sample.dpr")
// clicked.
namespace qrv::addinwindow {
namespace {

const TRegisterWindow openFromVCS("open-from-vcs", [](const std::vector<std::string>& args,
                                                      const std::filesystem::path& png) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (!TQRVLogin().Login("", database)) throw rtl::Exception("no SourceSafe login");
  TFormPtr<TFrmOpenFromVCS> form = QRVFormFactory()->CreateFrmOpenFromVCS(database);
  form->Show();
  form->tvProjects->SetSelected(
      form->FindProjectNode("/" + (args.empty() ? std::string("Sample") : args[0])));
  vcl::Application()->ProcessMessages();
  const int row = form->lbFileList->Items()->IndexOf(args.size() > 1 ? args[1] : "Sample.dpr");
  if (row >= 0) {
    const vcl::TRect rect = form->lbFileList->ItemRect(row);
    vcl::ClickAt(*form->lbFileList, {rect.Left + 20, (rect.Top + rect.Bottom) / 2});
  }
  SaveSnapshot(form.get(), png);
});

}  // namespace
}  // namespace qrv::addinwindow
