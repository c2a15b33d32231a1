/*
 * Runs the synchronize command and the offers made when a project is opened or closed. Each path
 * creates an operation, lets a builder fill a list with that operation as its filter, and then
 * either executes the list directly or hands list and operation to a dialog. The dialogs get plain
 * pointers, so both objects must outlive them.
 */
#include "addin/operations/QRVSynchronize.h"

#include <memory>

#include "addin/forms/TQRVFormFactory.h"
#include "addin/operations/TFrmAdvanced.h"
#include "addin/operations/TFrmFileListNoComment.h"
#include "addin/operations/TFrmSynchronize.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/operations/TQRVSyncListBuilders.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItems.h"

namespace qrv {

namespace {

// Context and filter are set before Build, which fills the list from them. The caller owns the
// result and keeps the operation.
std::unique_ptr<TQRVItems> BuildList(TQRVFileListBuilder& builder, TQRVProject* project,
                                     TQRVItem* currentItem, TQRVExecute* operation) {
  std::unique_ptr<TQRVItems> list = QRVFactory()->CreateItems();
  builder.SetContext(project, currentItem);
  builder.SetFilter(operation);
  builder.Build(*list);
  return list;
}

// The offers' common path: the question, then the dialog with every row ticked.
bool OfferDialog(TQRVProject* project, TQRVExecute& operation, TQRVItems& list,
                 const std::string& question) {
  if (ShowMessageBox(question, vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) return false;
  TFormPtr<TFrmFileListNoComment> dialog = QRVFormFactory()->CreateFrmFileListNoComment(project);
  // release() gives up ownership here, otherwise the panel would be destroyed at the end of this
  // statement.
  dialog->SetAdvancedPanel(QRVFormFactory()->CreateFrmAdvancedGet(dialog.get()).release());
  dialog->SetCaption("Synchronize Project");
  dialog->SetFiles(&list, &operation);
  dialog->CheckAll(true);
  return dialog->ShowModal() == vcl::mrOk;
}

}  // namespace

void RunSynchronize(TQRVProject* project, TQRVItem* currentItem, bool showDialog, bool tickAll) {
  TWaitCursor wait;
  TExecutePtr<TQRVExecute> operation = QRVExecuteFactory()->CreateSynchronize();
  std::unique_ptr<TQRVFileListBuilder> builder =
      QRVFileListBuilderFactory()->CreateSynchronizeBuilder();
  if (!showDialog) {
    std::unique_ptr<TQRVItems> list = BuildList(*builder, project, currentItem, operation.get());
    operation->SetItems(list.get());
    operation->Execute(std::string());
    return;
  }
  TFormPtr<TFrmSynchronize> dialog = QRVFormFactory()->CreateFrmSynchronize();
  dialog->SetCaption("Synchronize");
  std::unique_ptr<TQRVItems> list = BuildList(*builder, project, currentItem, operation.get());
  // ConfirmEmpty is asked only when the list is empty; a false answer ends the command before the
  // dialog has received the list.
  if (list->Count() == 0 && !dialog->ConfirmEmpty()) return;
  dialog->SetFiles(list.get(), operation.get());
  if (tickAll) dialog->CheckAll(true);
  dialog->ShowModal();
  // The list was declared after the dialog and would be destroyed first, so the dialog is closed
  // down here while its list still exists.
  dialog.reset();
}

// True only when the dialog ends with mrOk; an empty list, a No to the question or any other way
// out gives false.
bool RunSynchronizeOnOpen(TQRVProject* project, const TSyncOpenQuestion& question) {
  TExecutePtr<TQRVExecute> operation = QRVExecuteFactory()->CreateGet();
  std::unique_ptr<TQRVFileListBuilder> builder =
      QRVFileListBuilderFactory()->CreateSyncOpenBuilder();
  std::unique_ptr<TQRVItems> list = BuildList(*builder, project, nullptr, operation.get());
  if (list->Count() == 0) return false;
  // The cast relies on CreateSyncOpenBuilder returning this type. The counts are read after Build,
  // so 2 new and 3 changed files give question(2, 3).
  const auto& counts = static_cast<const TQRVSyncOpenListBuilder&>(*builder);
  return OfferDialog(project, *operation, *list,
                     question(counts.NewFiles(), counts.ChangedFiles()));
}

void RunSynchronizeOnClose(TQRVProject* project, const std::string& question) {
  TExecutePtr<TQRVExecute> operation = QRVExecuteFactory()->CreateSyncClose();
  std::unique_ptr<TQRVFileListBuilder> builder =
      QRVFileListBuilderFactory()->CreateSyncCloseBuilder();
  std::unique_ptr<TQRVItems> list = BuildList(*builder, project, nullptr, operation.get());
  if (list->Count() == 0) return;
  // The result is dropped: callers cannot tell a No from a finished dialog.
  OfferDialog(project, *operation, *list, question);
}

}  // namespace qrv
