#include "AddinWindowRegistry.h"
#include "FileListWindows.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmAddProject.h"

namespace qrv::addinwindow {
namespace {

// "Select project", as the add operation asks for the parent project of a file outside the
// project's folder (C:\Work\Extra\Tools.pas): the folder's association is what the dialog ties.
const TRegisterWindow selectProject("select-project", [](const std::vector<std::string>&,
                                                         const std::filesystem::path& png) {
  TSampleCheckOuts sample({});
  std::unique_ptr<TQRVProject> folder = QRVFactory()->CreateProject("C:\\Work\\Extra\\");
  TFormPtr<TFrmAddProject> form =
      QRVFormFactory()->CreateFrmAddProject(sample.project->GetDatabase());
  form->SetCaption(SelectProjectCaption);
  PrepareAddProject(*form, folder.get());
  form->Show();
  SaveSnapshot(form.get(), png);
});

}  // namespace
}  // namespace qrv::addinwindow
