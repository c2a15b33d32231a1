/*
 * Collects the files of a SourceSafe project into an item list and gets the files of such a list
 * into their local paths. BuildProjectFiles hands the project's item and database to a recursive
 * walk that appends to the caller's list. GetFiles goes through a list item by item and gathers
 * the failures into one message.
 */
#include "addin/sourcesafe/TQRVTreeFiles.h"

#include <memory>
#include <string>

#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "rtl/Exception.h"
#include "ssapi/SourceSafe.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVTreeFiles, TSingleton)

TQRVTreeFiles* QRVTreeFiles() { return TQRVTreeFiles::_Instance(); }

namespace {

void AddProjectFiles(ssapi::IVSSItem& Project, const ssapi::ComPtr<ssapi::IVSSDatabase>& Database,
                     bool SubProjects, TQRVItems& List) {
  ssapi::ComPtr<ssapi::IVSSItems> children = Project.Items(false);
  const int count = children->Count();
  // SourceSafe collections count from 1: with three children, i runs 1, 2, 3.
  for (int i = 1; i <= count; ++i) {
    ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
    if (child->Type() == ssapi::VSSITEM_FILE)
      List.Add(QRVFactory()->CreateItemFromVCS(child, Database));
  }
  if (!SubProjects) return;
  // A second pass over the same children keeps files ahead of sub-projects: children Sub and A.pas
  // give A.pas first, then the files in Sub.
  for (int i = 1; i <= count; ++i) {
    ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
    if (child->Type() == ssapi::VSSITEM_PROJECT) AddProjectFiles(*child, Database, true, List);
  }
}

}  // namespace

void TQRVTreeFiles::BuildProjectFiles(TQRVProject& Project, bool SubProjects, TQRVItems& List) {
  if (ssapi::ComPtr<ssapi::IVSSItem> vssProject = Project.GetVSSProject())
    AddProjectFiles(*vssProject, Project.GetDatabase(), SubProjects, List);
}

void TQRVTreeFiles::GetFiles(TQRVItems& List) {
  std::string failures;
  for (int i = 0; i < List.Count(); ++i) {
    TQRVItem* item = List.GetItem(i);
    try {
      ssapi::ComPtr<ssapi::IVSSItem> vssItem = item->GetVSSItem();
      if (!vssItem) continue;
      std::string local = item->GetLocalSpec();
      vssItem->Get(local, ssapi::VSSFLAG_REPSKIP);
    } catch (const rtl::Exception& e) {
      failures += "$" + item->GetSpec() + " - " + e.Message() + "\r";
    }
  }
  if (!failures.empty()) {
    // Each entry ends in a carriage return; dropping the last one avoids an empty closing line.
    failures.pop_back();
    ShowError(failures);
  }
}

}  // namespace qrv
