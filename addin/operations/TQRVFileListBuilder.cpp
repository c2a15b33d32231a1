/*
 * Collects the files a command works on into a list. A caller sets context and filter and calls
 * Build; each Build finds candidates in the SourceSafe tree, the IDE's project or the project
 * settings and passes them through AddItem, the one gate to the list. Subclasses differ in where
 * they look and in what their Accept lets through. The context and filter pointers are borrowed,
 * so they must outlive the Build call.
 */
#include "addin/operations/TQRVFileListBuilder.h"

#include <memory>

#include "addin/core/Globals.h"
#include "addin/operations/TQRVExecute.h"
#include "addin/settings/TRegProject.h"
#include "addin/sourcesafe/TQRVAssoc.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "ota/ToolIntf.h"
#include "rtl/Paths.h"
#include "rtl/StringList.h"
#include "win/Files.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(TQRVFileListBuilder, rtl::TObject)
RTL_DEFINE_CLASS(TQRVCurrentFileListBuilder, TQRVFileListBuilder)
RTL_DEFINE_CLASS(TQRVVCSProjectListBuilder, TQRVFileListBuilder)
RTL_DEFINE_ABSTRACT_CLASS(TQRVAllFilesListBuilder, TQRVFileListBuilder)
RTL_DEFINE_CLASS(TQRVAllVCSFilesListBuilder, TQRVAllFilesListBuilder)
RTL_DEFINE_CLASS(TQRVDifferentFilesListBuilder, TQRVAllVCSFilesListBuilder)
RTL_DEFINE_CLASS(TQRVAllLocalFilesListBuilder, TQRVFileListBuilder)

void TQRVFileListBuilder::AddItem(TQRVItems& list, TQRVItem* item) {
  if (!item) return;
  // Accept runs before the filter, so the filter's CanExecute sees only items the builder itself
  // wants.
  if (Accept(*item) && (!filter_ || filter_->CanExecute(*item))) list.AddCopy(item);
}

bool TQRVFileListBuilder::Accept(TQRVItem&) { return true; }

void TQRVFileListBuilder::SetContext(TQRVProject* project, TQRVItem* currentItem) {
  project_ = project;
  currentItem_ = currentItem;
}

void TQRVFileListBuilder::SetFilter(TQRVExecute* operation) { filter_ = operation; }

void TQRVFileListBuilder::SetWithAssociated(bool value) { withAssociated_ = value; }

void TQRVFileListBuilder::AddFile(TQRVItems& list, const std::string& localPath) {
  // The new item is a temporary that dies at the end of this statement; that is enough because
  // AddItem puts a copy in the list.
  AddItem(list, QRVFactory()->CreateItemFromFile(localPath, project_).get());
}

void TQRVFileListBuilder::AddVCSItem(TQRVItems& list, ssapi::ComPtr<ssapi::IVSSItem> vssItem) {
  // Reads project_ without a test, so a Build must have checked the project before it comes here.
  AddItem(list, QRVFactory()->CreateItemFromVCS(std::move(vssItem), project_->GetDatabase()).get());
}

void TQRVCurrentFileListBuilder::Build(TQRVItems& list) {
  // Added before the tests below, so the current file is listed even when associated files are
  // switched off. AddItem ignores an absent one.
  AddItem(list, currentItem_);
  if (!currentItem_) return;
  std::unique_ptr<TQRVAssoc> assoc = QRVFactory()->CreateAssoc();
  if (!assoc->IsEnabled() || !withAssociated_) return;
  rtl::TStringList files;
  assoc->GetAssociatedFiles(currentItem_->GetLocalSpec(), files);
  for (int i = 0; i < files.Count(); ++i) AddFile(list, files.Get(i));
}

bool TQRVVCSProjectListBuilder::Accept(TQRVItem& item) { return item.IsInSourceControl(); }

void TQRVVCSProjectListBuilder::Build(TQRVItems& list) {
  ssapi::ComPtr<ssapi::IVSSItem> vssProject = project_ ? project_->GetVSSProject() : nullptr;
  if (!vssProject) return;
  ssapi::ComPtr<ssapi::IVSSItems> children = vssProject->Items(false);
  // SourceSafe collections count from 1, so the last index is Count() itself.
  for (int i = 1; i <= children->Count(); ++i) {
    ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
    // Sub-projects are passed over here; TQRVAllFilesListBuilder is the one that walks into them.
    if (child->Type() == ssapi::VSSITEM_FILE) AddVCSItem(list, child);
  }
}

void TQRVAllFilesListBuilder::Build(TQRVItems& list) {
  if (!project_) return;
  // A project without a SourceSafe project only loses the tree; its outside and other files are
  // still offered to AddItem.
  if (ssapi::ComPtr<ssapi::IVSSItem> vssProject = project_->GetVSSProject())
    AddVCSTree(list, vssProject);
  AddOutsideFiles(list);
  AddOtherFiles(list);
}

void TQRVAllFilesListBuilder::AddVCSTree(TQRVItems& list,
                                         ssapi::ComPtr<ssapi::IVSSItem> vssProject) {
  ssapi::ComPtr<ssapi::IVSSItems> children = vssProject->Items(false);
  for (int i = 1; i <= children->Count(); ++i) {
    ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
    if (child->Type() == ssapi::VSSITEM_PROJECT)
      AddVCSTree(list, child);
    else
      AddVCSItem(list, child);
  }
}

void TQRVAllFilesListBuilder::AddOutsideFiles(TQRVItems& list) {
  ota::TIToolServices* tools = QRVGlobals()->ToolServices;
  if (!tools) return;
  const std::string& projectFile = project_->GetProjectPath();
  auto addOutside = [&](const std::string& file) {
    // Inside the project folder a file is reached through the SourceSafe tree already.
    const std::string relative = rtl::ExtractRelativePath(projectFile, file);
    // With the project file C:\App\App.dpr, C:\Lib\U.pas becomes ..\Lib\U.pas and is added, and
    // D:\U.pas keeps its drive colon and is added too. C:\App\Sub\U.pas becomes Sub\U.pas and is
    // left to the tree walk.
    if (relative.find("..") != std::string::npos || relative.find(':') != std::string::npos)
      AddFile(list, file);
  };
  for (int i = 0; i < tools->GetUnitCount(); ++i) addOutside(tools->GetUnitName(i));
  for (int i = 0; i < tools->GetFormCount(); ++i) addOutside(tools->GetFormName(i));
}

void TQRVAllFilesListBuilder::AddOtherFiles(TQRVItems& list) {
  TRegProject* settings = project_->GetSettings();
  if (!settings) return;
  rtl::TStringList others;
  settings->GetOtherFiles(others);
  // Other files are stored as SourceSafe paths, not local ones, hence the different factory call.
  for (int i = 0; i < others.Count(); ++i)
    AddItem(list,
            QRVFactory()->CreateItemFromVCSPath(others.Get(i), project_->GetDatabase()).get());
}

bool TQRVAllVCSFilesListBuilder::Accept(TQRVItem& item) { return item.IsInSourceControl(); }

// Replaces the inherited test instead of calling it; having a SourceSafe item stands in for it.
// The cheap tests come first, and IsDifferent needs a local file that exists.
bool TQRVDifferentFilesListBuilder::Accept(TQRVItem& item) {
  ssapi::ComPtr<ssapi::IVSSItem> vssItem = item.GetVSSItem();
  if (!vssItem) return false;
  const std::string local = item.GetLocalSpec();
  if (!win::FileExists(local)) return false;
  if (!vssItem->IsDifferent(local)) return false;
  // Only the user's own check-out excludes a file; one checked out by somebody else still passes.
  return vssItem->IsCheckedOut() != ssapi::VSSFILE_CHECKEDOUT_ME;
}

// Accept is not overridden, so files that are not yet in source control come through as well,
// which the add command depends on. The operation set as filter narrows the list.
void TQRVAllLocalFilesListBuilder::Build(TQRVItems& list) {
  ota::TIToolServices* tools = QRVGlobals()->ToolServices;
  if (!project_ || !tools) return;
  for (int i = 0; i < tools->GetUnitCount(); ++i) AddFile(list, tools->GetUnitName(i));
  for (int i = 0; i < tools->GetFormCount(); ++i) AddFile(list, tools->GetFormName(i));
}

}  // namespace qrv
