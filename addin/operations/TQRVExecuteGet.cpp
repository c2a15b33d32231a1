/*
 * Fetches files from SourceSafe and holds the helpers that settle a missing folder and a writeable
 * local copy before a file is overwritten. ExecuteItem takes the folder first, then the writeable
 * copy. EnsureLocalFolder and AskReplaceWriteable report a refusal by throwing EQRVException, so
 * the code after them runs only with consent. A fetched file goes on the reload list last, and one
 * skipped by the replace mode does not get there.
 */
#include "addin/operations/TQRVExecuteGet.h"

#include "addin/core/EQRVException.h"
#include "addin/settings/TFlags.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "rtl/Paths.h"
#include "ssapi/OleErrors.h"
#include "vcl/Dialogs.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteGet, TQRVExecuteAndReload)

void EnsureLocalFolder(const std::string& localSpec, TForceFolderAnswer& answer) {
  const std::string folder = rtl::ExtractFileDir(localSpec);
  if (!ForceLocalFolder(folder, answer)) {
    std::string message = folder;
    message += " does not exist";
    throw EQRVException(message);
  }
}

TWriteableAction WriteableAction(const std::string& localSpec, const TFlags& flags) {
  if (!IsFileWritable(localSpec)) return TWriteableAction::Proceed;
  switch (flags.ReplaceFlag) {
    case ssapi::VSSFLAG_REPASK:
      return TWriteableAction::Ask;
    case ssapi::VSSFLAG_REPSKIP:
      return TWriteableAction::Skip;
    // Other replace modes are left to SourceSafe, which gets them in the flag value; if it refuses
    // the writeable copy, the callers fall back to the question.
    default:
      return TWriteableAction::Proceed;
  }
}

void AskReplaceWriteable(const std::string& localSpec, TWriteableAnswer& answer) {
  if (!answer.AnsweredForAll) {
    std::string text = localSpec;
    text += " is writeable, replace?";
    switch (vcl::MessageDlg(text, vcl::mtWarning,
                            {vcl::mbYes, vcl::mbNo, vcl::mbNoToAll, vcl::mbYesToAll})) {
      case vcl::mrYes:
        answer.Replace = true;
        break;
      case vcl::mrNoToAll:
        // The braces set AnsweredForAll and Replace in that order: after No to All, a later file
        // that gets here fails below with no dialog.
        answer = {true, false};
        break;
      case vcl::mrYesToAll:
        answer = {true, true};
        break;
      // No, or a closed dialog, counts for this file only, since AnsweredForAll stays false.
      default:
        answer.Replace = false;
        break;
    }
  }
  if (!answer.Replace) throw EQRVException("Writeable");
}

int ReplacingFlags(const TFlags& flags) {
  // Changed on a copy, so the next file is still handled under the caller's own replace mode.
  TFlags replacing = flags;
  replacing.ReplaceFlag = ssapi::VSSFLAG_REPREPLACE;
  return replacing.GetValue();
}

ssapi::ComPtr<ssapi::IVSSItem> RequireVSSItem(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) {
    std::string message = "$";
    message += item.GetSpec();
    message += " is not in SourceSafe";
    throw EQRVException(message);
  }
  return vssItem;
}

TQRVExecuteGet::TQRVExecuteGet() = default;

// folderAnswer_ is not reset here, so the folder answer outlives a run while the writeable one
// does not.
void TQRVExecuteGet::BeforeExecute() { writeableAnswer_ = {}; }

bool TQRVExecuteGet::CanExecute(TQRVItem& item) { return item.IsInSourceControl(); }

void TQRVExecuteGet::ExecuteItem(int index, const std::string&, TFlags& flags) {
  TQRVItem* item = GetItems()->GetItem(index);
  std::string local = item->GetLocalSpec();
  EnsureLocalFolder(local, folderAnswer_);
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = RequireVSSItem(*item);

  bool ask = false;
  switch (WriteableAction(local, flags)) {
    case TWriteableAction::Skip:
      return;
    case TWriteableAction::Ask:
      ask = true;
      break;
    case TWriteableAction::Proceed:
      try {
        vssItem->Get(local, flags.GetValue());
      } catch (const ssapi::EOleSysError& e) {
        // SourceSafe refuses a writeable local copy with an automation error without help context.
        if (e.HelpContext() != 0) throw;
        ask = true;
      }
      break;
  }
  if (ask) {
    AskReplaceWriteable(local, writeableAnswer_);
    vssItem->Get(local, ReplacingFlags(flags));
  }
  AddToReload(index);
}

}  // namespace qrv
