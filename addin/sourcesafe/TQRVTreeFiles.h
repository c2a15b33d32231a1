#pragma once
// What the project tree dialogs need of the file operations: the files of a SourceSafe project
// (with or without those of its sub-projects) and getting a file list into the working folders.
// The dialogs sit below the operations, so they ask this singleton; the operations register their
// own variant under this class's name, which then collects through the file list builders and gets
// through the get operation with its log. This base does the same work directly: it walks the
// SourceSafe projects itself and gets each file through its SourceSafe item, skipping writeable
// local copies.

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVItems;
class TQRVProject;

class TQRVTreeFiles : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVTreeFiles)
 public:
  // Adds an item for every file of the project's SourceSafe project, in SourceSafe's order, and
  // with SubProjects those of every sub-project below it (depth first, each project's files before
  // its sub-projects'). A project without SourceSafe project adds nothing.
  virtual void BuildProjectFiles(TQRVProject& Project, bool SubProjects, TQRVItems& List);
  // Gets every item of the list into its local path, leaving writeable local copies alone (replace
  // flag 192), without comment. A file that fails does not stop the others; the failures are shown
  // together in one error box at the end, a line per file.
  virtual void GetFiles(TQRVItems& List);

 protected:
  TQRVTreeFiles() = default;
};

TQRVTreeFiles* QRVTreeFiles();

}  // namespace qrv
