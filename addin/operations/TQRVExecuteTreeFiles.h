#pragma once
// What the project tree dialogs ask of the file operations, done by the operations themselves:
// the project's files collected by the file list builders, and got by the get operation with its
// log, leaving writeable local copies alone. Registered under TQRVTreeFiles's name by the library
// start, so that the dialogs, which sit below the operations, reach it.

#include "addin/sourcesafe/TQRVTreeFiles.h"

namespace qrv {

class TQRVExecuteTreeFiles : public TQRVTreeFiles {
  QRV_DECLARE_SINGLETON(TQRVExecuteTreeFiles)
 public:
  // The builder of all files of the project and its sub-projects, or of the project's own files;
  // no current file, no filter, associated files off.
  void BuildProjectFiles(TQRVProject& Project, bool SubProjects, TQRVItems& List) override;
  // The get operation over the list, replace mode skip (192), without comment.
  void GetFiles(TQRVItems& List) override;

 protected:
  TQRVExecuteTreeFiles() = default;
};

}  // namespace qrv
