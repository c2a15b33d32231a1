#include "AddinWindowRegistry.h"
#include "addin/core/EQRVException.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmShare.h"
#include "addin/viewers/TFrmShareConfirm.h"

// addin-window share <png> <IDE project file> <SourceSafe project> [file...]: "Share Items" sharing
// into the IDE project's SourceSafe project, with the given project and its files selected.
// addin-window share-confirm <png> <message> [recurse]: the question before a share.

namespace qrv::addinwindow {
namespace {

const TRegisterWindow share("share", [](const std::vector<std::string>& args,
                                        const std::filesystem::path& png) {
  if (args.size() < 2) throw EQRVException("share: an IDE project file and a SourceSafe project");
  std::unique_ptr<TQRVProject> project = QRVFactory()->CreateProject(args[0]);
  ssapi::ComPtr<ssapi::IVSSDatabase> database;
  if (!QRVFactory()->CreateLogin()->Login("", database)) throw EQRVException("no login");
  TFormPtr<TFrmShare> form = QRVFormFactory()->CreateFrmShare(database);
  form->SetTargetProject(project.get());
  form->Show();
  form->tvProjects->SetSelected(form->FindProjectNode(args[1]));
  for (std::size_t i = 2; i < args.size(); ++i) {
    const int row = form->lbFileList->Items()->IndexOf(args[i]);
    if (row >= 0) form->lbFileList->SetSelected(row, true);
  }
  form->lbFileList->OnClick(form->lbFileList);
  SaveSnapshot(form.get(), png);
});

const TRegisterWindow shareConfirm("share-confirm", [](const std::vector<std::string>& args,
                                                       const std::filesystem::path& png) {
  if (args.empty()) throw EQRVException("share-confirm: the message");
  TFormPtr<TFrmShareConfirm> form =
      QRVFormFactory()->CreateFrmShareConfirm(args[0], args.size() > 1 && args[1] == "recurse");
  form->Show();
  SaveSnapshot(form.get(), png);
});

}  // namespace
}  // namespace qrv::addinwindow
