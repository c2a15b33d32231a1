#pragma once
// Get: the latest version of each file into its local path. A missing folder is made only with the
// user's consent; a writeable local copy (which the user may have changed without a check-out) is
// replaced only as the replace mode or the user's answer says. Every file fetched is reloaded in
// the IDE when the operation goes.

#include <string>

#include "addin/operations/TQRVExecuteAndReload.h"
#include "addin/sourcesafe/QRVLocalFolder.h"
#include "ssapi/SourceSafe.h"

namespace qrv {

// The answer to "... is writeable, replace?", kept for all files once "to All" was pressed.
struct TWriteableAnswer {
  bool AnsweredForAll = false;
  bool Replace = false;
};

class TQRVExecuteGet : public TQRVExecuteAndReload {
  RTL_DECLARE_CLASS(TQRVExecuteGet)
 public:
  TQRVExecuteGet();
  // Each run (and each "A&pply" of a dialog) asks about writeable files afresh.
  void BeforeExecute() override;
  void ExecuteItem(int index, const std::string& comment, TFlags& flags) override;
  bool CanExecute(TQRVItem& item) override;

 protected:
  TForceFolderAnswer folderAnswer_;
  TWriteableAnswer writeableAnswer_;
};

// Shared by get and check-out: the local path's folder, made with the user's consent through the
// remembered answer; fails with "<folder> does not exist" when it is still missing.
void EnsureLocalFolder(const std::string& localSpec, TForceFolderAnswer& answer);

// How a step treats a writeable local copy, after the replace mode and the question.
enum class TWriteableAction { Proceed, Skip, Ask };
TWriteableAction WriteableAction(const std::string& localSpec, const TFlags& flags);

// "<local path> is writeable, replace?" (Yes, No, No to All, Yes to All), unless an answer for all
// files is remembered. Fails with "Writeable" when the file is not to be replaced.
void AskReplaceWriteable(const std::string& localSpec, TWriteableAnswer& answer);

// The flag value for a call that replaces the writeable local copy, this call only.
int ReplacingFlags(const TFlags& flags);

// The SourceSafe item of a file the step works on; fails when SourceSafe holds none.
ssapi::ComPtr<ssapi::IVSSItem> RequireVSSItem(TQRVItem& item);

}  // namespace qrv
