/*
 * Connects path texts with a SourceSafe database. Lookups treat errors as absence, while creating
 * projects lets them through. The mapping first works out the path as text and only then looks for
 * a file there, so a planned path comes back even when SourceSafe holds nothing at it.
 */
#include "addin/sourcesafe/QRVProjectPaths.h"

#include <string_view>

#include "addin/core/EQRVException.h"
#include "addin/sourcesafe/QRVPaths.h"
#include "rtl/Paths.h"

namespace qrv {

namespace {

ssapi::ComPtr<ssapi::IVSSItem> FindVSSFile(ssapi::IVSSDatabase& database, const std::string& path) {
  try {
    ssapi::ComPtr<ssapi::IVSSItem> item = database.VSSItem(path, false);
    // A project at the same path is not accepted: the caller would use it as a file.
    if (item && item->Type() == ssapi::VSSITEM_FILE) return item;
  } catch (const rtl::Exception&) {
  }
  return {};
}

// Whether a segment of the path is "..", in either separator.
bool HasParentRef(std::string_view path) {
  for (std::size_t at = path.find(".."); at != std::string_view::npos;
       at = path.find("..", at + 1)) {
    // Both ends must touch a separator or the end of the text: "..\Common" counts, "My..File.pas"
    // does not.
    const bool starts = at == 0 || path[at - 1] == '/' || path[at - 1] == '\\';
    const bool ends = at + 2 == path.size() || path[at + 2] == '/' || path[at + 2] == '\\';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

ssapi::ComPtr<ssapi::IVSSItem> FindVSSProject(ssapi::IVSSDatabase& database,
                                              const std::string& path) {
  try {
    ssapi::ComPtr<ssapi::IVSSItem> item = database.VSSItem(path, false);
    if (item && item->Type() == ssapi::VSSITEM_PROJECT) return item;
  } catch (const rtl::Exception&) {
  }
  return {};
}

ssapi::ComPtr<ssapi::IVSSItem> ForceVSSProject(ssapi::IVSSDatabase& database,
                                               const std::string& path) {
  std::string project = StripDollar(path);
  // "/a/b/" names the project /a/b.
  while (project.size() > 1 && project.back() == '/') project.pop_back();
  if (project.empty()) project = "/";
  if (ssapi::ComPtr<ssapi::IVSSItem> found = FindVSSProject(database, project)) return found;
  // The root cannot be made: without it there is nothing to build on.
  if (project == "/") return {};
  std::string parentPath = ExtractVSSParent(project);
  // The parent of "/a" comes out empty. Naming it "/" also gives the error message below a
  // readable path.
  if (parentPath.empty()) parentPath = "/";
  // Each call has a shorter path, so this ends at a project that exists or at the root. For "/a/b"
  // with only the root present, "/a" is made first, then "b" in it.
  ssapi::ComPtr<ssapi::IVSSItem> parent = ForceVSSProject(database, parentPath);
  if (!parent) throw EQRVException("Cannot Create SubProject " + parentPath);
  return parent->NewSubproject(ExtractVSSName(project), "");
}

std::optional<TVSSMapping> MapLocalToVSS(const std::string& localFile,
                                         const TVSSProjectTie& project) {
  // Differs from a mapping with an empty Spec, which means the project is tied but the file has no
  // path.
  if (!project.ProjectItem) return std::nullopt;
  // The root project's Spec is "$/": no second "/" after it.
  const std::string projectPath = AddTrailingSlash(project.ProjectItem->Spec());
  TVSSMapping mapping;
  // A file beside the project file needs no relative path, just its name below the project.
  if (rtl::SameFileName(rtl::ExtractFilePath(localFile),
                        rtl::ExtractFilePath(project.ProjectFile))) {
    mapping.Spec = StripDollar(projectPath + rtl::ExtractFileName(localFile));
  } else {
    const std::string relative = rtl::ExtractRelativePath(project.ProjectFile, localFile);
    if (!rtl::ExtractFileDrive(relative).empty()) return mapping;  // another drive: no path
    // With the project in C:\Work\App tied to $/App, C:\Work\Common\Util.pas is relative
    // "..\Common\Util.pas", which gives "/App/../Common/Util.pas" here and "/Common/Util.pas" once
    // collapsed.
    mapping.Spec = LocalToVSSPath(projectPath + relative);
    if (HasParentRef(relative)) {
      mapping.Spec = CollapseParentRefs(mapping.Spec);
      // Above the root of SourceSafe: the planned path only.
      if (HasParentRef(mapping.Spec)) return mapping;
    }
  }
  mapping.Database = project.Database;
  // Item stays empty when nothing is found, but Database is set all the same, so the caller can
  // still add the file at Spec.
  if (mapping.Database) mapping.Item = FindVSSFile(*mapping.Database, mapping.Spec);
  return mapping;
}

}  // namespace qrv
