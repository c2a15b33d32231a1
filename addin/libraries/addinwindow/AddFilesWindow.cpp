/*
 * Registers the "add-files" window, whose drawing function writes temporary files into the sample
 * folder, lists them in the dialog, saves the picture and deletes them again.
 */
#include "AddinWindowRegistry.h"
#include "FileListWindows.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmFileListAdd.h"
#include "addin/operations/TQRVExecuteFactory.h"

namespace qrv::addinwindow {
namespace {

// "Add files to source control" with two new units of the sample, one of them ticked.
const TRegisterWindow addFiles("add-files", [](const std::vector<std::string>&,
                                               const std::filesystem::path& png) {
  TSampleCheckOuts sample({});
  const std::vector<std::string> fresh = {"Invoices.pas", "Invoices.dfm", "Reports\\Print.pas"};
  win::ForceDirectories(std::string(kSampleFolder) + "Reports");
  for (const std::string& name : fresh)
    win::WriteFileText(kSampleFolder + name, "unit X;\r\n\r\nend.\r\n");
  {
    // The form is given raw pointers to the list and the operation, so it is declared last and
    // destroyed first; the inner scope ends all three before the files are deleted.
    TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateAddFile();
    auto list = sample.ListFor(*op, fresh);
    TFormPtr<TFrmFileListAdd> form = QRVFormFactory()->CreateFrmFileListAdd(sample.project.get());
    form->SetFiles(list.get(), op.get());
    form->SetRowChecked(0, true);
    form->memoComment->SetText("Invoices of the address book");
    form->Show();
    SaveSnapshot(form.get(), png);
  }
  for (const std::string& name : fresh) win::DeleteFile(kSampleFolder + name);
  // The folder goes last, once Print.pas has been deleted from it.
  win::RemoveDir(std::string(kSampleFolder) + "Reports");
});

}  // namespace
}  // namespace qrv::addinwindow
