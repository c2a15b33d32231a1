#pragma once
// SourceSafe paths against a database: finding and creating projects, and the rule that gives a
// local file its SourceSafe path under a project association.

#include <optional>
#include <string>

#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

// The project at the path; nothing when the path names a file or nothing (every SourceSafe error
// counts as "not there").
ssapi::ComPtr<ssapi::IVSSItem> FindVSSProject(ssapi::IVSSDatabase& database,
                                              const std::string& path);
// The project at the path, made with every missing project above it (parents first). An empty
// path is the root. Raises EQRVException "Cannot Create SubProject <parent>" when the parent can
// be neither found nor made (no root), and passes SourceSafe's errors on.
ssapi::ComPtr<ssapi::IVSSItem> ForceVSSProject(ssapi::IVSSDatabase& database,
                                               const std::string& path);

// What the mapping needs of a project association: the project file (or the folder, with a
// trailing backslash), the SourceSafe project it is tied to and that project's database.
struct TVSSProjectTie {
  std::string ProjectFile;
  ssapi::ComPtr<ssapi::IVSSItem> ProjectItem;  // none: the association is not tied
  ssapi::ComPtr<ssapi::IVSSDatabase> Database;
};

// Where a local file lies in SourceSafe.
struct TVSSMapping {
  // The SourceSafe path without "$", also the planned path of a file SourceSafe does not hold;
  // empty when the file has none (another drive). A path that still holds ".." climbs above the
  // root: it is kept, but nothing is looked up and there is no database.
  std::string Spec;
  ssapi::ComPtr<ssapi::IVSSDatabase> Database;
  // The SourceSafe file at Spec, when SourceSafe has one there and it is a file.
  ssapi::ComPtr<ssapi::IVSSItem> Item;
};

// The SourceSafe path of a local file under the association: the file's place relative to the
// project file's folder, below the tied project. With C:\Work\App\App.dpr tied to $/App,
// C:\Work\App\Main.pas maps to /App/Main.pas, C:\Work\Common\Util.pas to /Common/Util.pas and
// D:\Other\X.pas to no path. Nothing (nullopt) when the association has no SourceSafe project: the
// caller's planned path stays as it was.
std::optional<TVSSMapping> MapLocalToVSS(const std::string& localFile,
                                         const TVSSProjectTie& project);

}  // namespace qrv
