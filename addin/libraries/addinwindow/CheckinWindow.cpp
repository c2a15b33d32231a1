#include "AddinWindowRegistry.h"
#include "FileListWindows.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmFileListCheckin.h"
#include "addin/operations/TQRVExecuteFactory.h"

namespace qrv::addinwindow {
namespace {

// "Check In" with three of the sample's files checked out, one of them changed (bold), all ticked
// and a comment typed.
const TRegisterWindow checkin("checkin", [](const std::vector<std::string>&,
                                            const std::filesystem::path& png) {
  TSampleCheckOuts sample({"Main.pas", "Main.dfm", "Utils.pas"});
  TSampleCheckOuts::Change("Utils.pas", "{ ISO dates for the reports }");
  TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateCheckIn();
  auto list = sample.ListFor(*op, kSampleFiles);
  TFormPtr<TFrmFileListCheckin> form =
      QRVFormFactory()->CreateFrmFileListCheckin(sample.project.get());
  form->SetFiles(list.get(), op.get());
  form->CheckAll(true);
  form->memoComment->SetText("Dates in ISO form, which the reports sort by");
  form->Show();
  form->vlbFileList->SetItemIndex(2);
  SaveSnapshot(form.get(), png);
});

}  // namespace
}  // namespace qrv::addinwindow
