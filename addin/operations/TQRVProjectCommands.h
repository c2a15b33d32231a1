#pragma once
// The project-level commands: adding an IDE project to SourceSafe, sharing, opening from the
// database and the SourceSafe explorer. Each shows the hourglass while it runs; a cancelled login
// ends a command quietly.

#include <string>

#include "rtl/ClassInfo.h"

namespace qrv {

class TQRVProject;

class TQRVProjectCommands : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVProjectCommands)
 public:
  TQRVProjectCommands() = default;
  // Logs in, lets the user pick the SourceSafe project ("Add project to source control") and then
  // offers every local file of the project ticked in the add dialog. project: not owned.
  virtual void AddProject(TQRVProject* project);
  virtual void OpenShareDialog(TQRVProject* project);
  // "Open From Source Control Database" on the project's database (or the login's).
  virtual void OpenFromDatabase(TQRVProject* project);
  // "Open from Source Control"; fileName receives its local folder box after OK, else empty.
  virtual void OpenFromSourceSafe(TQRVProject* project, std::string& fileName);
  virtual void ShowProjectExplorer(TQRVProject* project);
};

}  // namespace qrv
