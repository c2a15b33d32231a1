/*
 * Checks files out through SourceSafe's automation interface, with questions and refusals before
 * it. ExecuteItem first deals with another user's check-out or else a pin, then the local folder,
 * then a writeable local copy. Each of these can end the file's turn. AddToReload comes last, so a
 * file that was skipped or refused is not reloaded. The folder and writeable answers are members
 * and carry over from file to file.
 */
#include "addin/operations/TQRVExecuteCheckOut.h"

#include "addin/core/EQRVException.h"
#include "addin/settings/TFlags.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegOptions.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "ssapi/OleErrors.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteCheckOut, TQRVExecuteAndReload)

namespace {
constexpr const char* kPinned = "The file is pinned and can not be checked out";
// SS.EXE's exit code for a failed command: for "PIN ... -G-", the file is not pinned.
constexpr int kNotPinned = 100;
}  // namespace

TQRVExecuteCheckOut::TQRVExecuteCheckOut()
    : ssExe_(QRVRegFactory()->CreateRegVSS()->GetSSExePath()) {}

bool TQRVExecuteCheckOut::CanExecute(TQRVItem& item) {
  return item.IsInSourceControl() && GetFileState(item) != TQRVFileState::CheckedOutMe;
}

void TQRVExecuteCheckOut::CheckOtherUsers(TQRVItem& item, const std::string& local) {
  ssapi::ComPtr<ssapi::IVSSCheckouts> checkouts = RequireVSSItem(item)->Checkouts();
  std::string user;
  // Check-outs count from 1, and only the first one is named. With an empty list the name stays
  // blank and the question is still asked.
  if (checkouts && checkouts->Count() > 0) user = checkouts->Item(1)->Username();
  std::string text = local;
  text += " is already checked out to ";
  text += user;
  text += ", Continue?";
  if (ShowMessageBox(text, vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES)
    throw EQRVException("Already checked out");
}

bool TQRVExecuteCheckOut::ShouldCheckPinned(const TFlags& flags) const {
  switch (flags.CheckPinned) {
    case cpCheck:
      return true;
    case cpDontCheck:
      return false;
    default:
      return QRVRegFactory()->CreateRegOptions()->GetCheckPinned();
  }
}

void TQRVExecuteCheckOut::CheckPinned(TQRVItem& item, const std::string& local) {
  std::string arguments = "PIN ";
  const std::string spec = item.GetSpec();
  // A spec of "/App/a.cpp" gives "PIN $/App/a.cpp -G-"; one that already begins with "$" is not
  // given a second.
  if (spec.empty() || spec[0] != '$') arguments += "$";
  arguments += spec;
  arguments += " -G-";
  try {
    // A run without an exception means the file is pinned, so the code goes on to the sharing
    // test.
    RunCommandLine(ssExe_, arguments);
  } catch (const EVCSCmdLineException& e) {
    if (e.Code() == kNotPinned) return;
    throw;
  }

  ssapi::ComPtr<ssapi::IVSSItem2> vssItem = RequireVSSItem(item).As<ssapi::IVSSItem2>();
  bool shared = false;
  try {
    ssapi::ComPtr<ssapi::IVSSItems> links = vssItem ? vssItem->Links() : nullptr;
    shared = links && links->Count() > 1;
  } catch (const rtl::Exception&) {
    // Links that cannot be read count as not shared: the file is refused below.
  }
  // Past this line vssItem cannot be null, because shared is set only from its links; Branch below
  // relies on that.
  if (!shared) throw EQRVException(kPinned);

  std::string text = "The file ";
  text += local;
  text += " is pinned, and can only be checked out if it is branched.";
  text += " Would you like to branch the file?";
  if (ShowMessageBox(text, vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES)
    throw EQRVException(kPinned);
  vssItem->Branch("", 0);
  item.MarkStale();
}

void TQRVExecuteCheckOut::ExecuteItem(int index, const std::string& comment, TFlags& flags) {
  TQRVItem* item = GetItems()->GetItem(index);
  const std::string local = item->GetLocalSpec();
  // Pins are tested only when the state is not CheckedOutOther: agreeing to go on past another
  // user's check-out skips the pin test.
  if (GetFileState(*item) == TQRVFileState::CheckedOutOther)
    CheckOtherUsers(*item, local);
  else if (ShouldCheckPinned(flags))
    CheckPinned(*item, local);

  EnsureLocalFolder(local, folderAnswer_);
  bool ask = false;
  switch (WriteableAction(local, flags)) {
    case TWriteableAction::Skip:
      return;
    case TWriteableAction::Ask:
      ask = true;
      break;
    case TWriteableAction::Proceed:
      try {
        RequireVSSItem(*item)->Checkout(comment, local, flags.GetValue());
      } catch (const ssapi::EOleSysError& e) {
        // SourceSafe refuses a writeable local copy with an automation error without help context.
        if (e.HelpContext() != 0) throw;
        // Any automation error without help context ends up at the question, and a Yes repeats the
        // check-out with the replace flag.
        ask = true;
      }
      break;
  }
  if (ask) {
    AskReplaceWriteable(local, writeableAnswer_);
    RequireVSSItem(*item)->Checkout(comment, local, ReplacingFlags(flags));
  }
  AddToReload(index);
}

}  // namespace qrv
