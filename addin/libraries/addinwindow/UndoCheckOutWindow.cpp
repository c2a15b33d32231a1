/*
 * Draws the undo check-out dialog over two sample files and saves its picture, in one of two
 * states. Both registered windows go through the same function, and its flag picks the state: the
 * advanced panel opened with each row ticked, or the first row already processed.
 */
#include "AddinWindowRegistry.h"
#include "FileListWindows.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TQRVExecuteFactory.h"

namespace qrv::addinwindow {
namespace {

// "Undo Check Out" of two checked-out files. "undo-checkout": with the advanced options open;
// "undo-checkout-applied": after "A&pply" on the first row (grey, "Cancel" now "&Close").
void DrawUndo(bool apply, const std::filesystem::path& png) {
  TSampleCheckOuts sample({"Customers.pas", "Customers.dfm"});
  TExecutePtr<TQRVExecute> op = QRVExecuteFactory()->CreateUndoCheckOut();
  auto list = sample.ListFor(*op, kSampleFiles);
  // Declared after the sample, op and list, so it is destroyed before the objects it is given
  // pointers to.
  TFormPtr<TFrmFileListNoComment> form =
      QRVFormFactory()->CreateFrmFileListNoComment(sample.project.get());
  form->SetCaption("Undo Check Out");
  if (!apply) form->SetAdvancedPanel(QRVFormFactory()->CreateFrmAdvancedUndo(form.get()).release());
  form->SetFiles(list.get(), op.get());
  form->Show();
  if (apply) {
    // Only row 0 is ticked, so the click applies to that file and the other row stays pending.
    form->vlbFileList->SetChecked(0, true);
    form->UpdateStatus();
    form->btnOK->Click();
    // Moves the selection off the processed row.
    form->vlbFileList->SetItemIndex(1);
  } else {
    form->CheckAll(true);
    form->UpdateStatus();
    form->btnAdvanced->Click();
  }
  SaveSnapshot(form.get(), png);
}

const TRegisterWindow undo("undo-checkout",
                           [](const std::vector<std::string>&, const std::filesystem::path& png) {
                             DrawUndo(false, png);
                           });
const TRegisterWindow undoApplied("undo-checkout-applied",
                                  [](const std::vector<std::string>&,
                                     const std::filesystem::path& png) { DrawUndo(true, png); });

}  // namespace
}  // namespace qrv::addinwindow
