#pragma once
// What the item model asks of the view commands: show an item's SourceSafe version, a file, the
// differences against SourceSafe and between two versions, and the merge after a check-in with
// conflicts. The view commands live in the viewers
// folder above; CreateViewCommands, declared here and defined with them, makes one.

#include <memory>
#include <string>

namespace qrv {

class TQRVItem;

class IQRVViewCommands {
 public:
  virtual ~IQRVViewCommands() = default;
  virtual void ViewVCSVersion(TQRVItem& Item) = 0;
  virtual void ViewFile(const std::string& FileName, bool IsBinary) = 0;
  virtual void CompareVersions(TQRVItem& ItemA, TQRVItem& ItemB) = 0;
  virtual void ShowDifferences(TQRVItem& Item) = 0;
  // The merge window after a check-in refused for conflicts; true when the user saved the merge
  // (then in LocalFile), false when LocalFile got BackupFile's content back.
  virtual bool MergeConflicts(const std::string& LocalFile, const std::string& BackupFile,
                              TQRVItem& Item) = 0;
};

// A fresh view-commands object for one action; freeing it deletes its temporary files.
std::unique_ptr<IQRVViewCommands> CreateViewCommands();

}  // namespace qrv
