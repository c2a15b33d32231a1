#pragma once
// Check-out: each file checked out to the current user with the dialog's comment. Guards the local
// files as get does (folder and writeable questions, both remembered for the operation's life),
// warns when another user has the file already, and refuses a pinned file or, when it is shared,
// offers to branch it first. The pinned test runs SourceSafe's command-line program.

#include <string>

#include "addin/operations/TQRVExecuteAndReload.h"
#include "addin/operations/TQRVExecuteGet.h"

namespace qrv {

class TQRVExecuteCheckOut : public TQRVExecuteAndReload {
  RTL_DECLARE_CLASS(TQRVExecuteCheckOut)
 public:
  TQRVExecuteCheckOut();
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  bool CanExecute(TQRVItem& item) override;
  const std::string& GetSSExePath() const { return ssExe_; }

 protected:
  // The editor keeps what the user typed into a file it had open: no forced reload.
  bool ReloadForced() const override { return false; }

 private:
  // Fails when another user has the file and the user does not go on.
  void CheckOtherUsers(TQRVItem& item, const std::string& local);
  // Whether the pins are tested: the flag set decides, or, when it leaves it open, the setting.
  bool ShouldCheckPinned(const TFlags& flags) const;
  // Fails for a pinned file unless it is shared and the user has it branched.
  void CheckPinned(TQRVItem& item, const std::string& local);

  std::string ssExe_;
  TForceFolderAnswer folderAnswer_;
  TWriteableAnswer writeableAnswer_;
};

}  // namespace qrv
