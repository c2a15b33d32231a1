#pragma once
// File list builders: each collects the files one command concerns into a file list. An item
// enters the list only when the builder accepts it and the filter (the operation the list is for)
// can execute on it; the list keeps its own copy, and an item whose SourceSafe path is listed
// already replaces that entry in its place.
//
//   TQRVCurrentFileListBuilder   the current file and its associated files
//   TQRVVCSProjectListBuilder    the files directly in the project's SourceSafe project
//   TQRVAllFilesListBuilder      the SourceSafe tree, the units and forms outside the project
//                                folder, the project's other files
//   TQRVAllVCSFilesListBuilder   as above, only files in SourceSafe
//   TQRVDifferentFilesListBuilder  as above, only files that differ from SourceSafe and are not
//                                checked out to the user
//   TQRVAllLocalFilesListBuilder the IDE project's units and forms
//
// A builder belongs to its caller and serves one command: SetContext, SetFilter, Build.

#include <string>

#include "rtl/ClassInfo.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TQRVExecute;
class TQRVItem;
class TQRVItems;
class TQRVProject;

class TQRVFileListBuilder : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVFileListBuilder)
 public:
  // Adds a copy of the item when Accept and the filter agree; an absent item adds nothing. The
  // caller keeps the item.
  virtual void AddItem(TQRVItems& list, TQRVItem* item);
  virtual bool Accept(TQRVItem& item);
  // Neither is owned; either may be absent.
  virtual void SetContext(TQRVProject* project, TQRVItem* currentItem);
  virtual void SetFilter(TQRVExecute* operation);
  // On after construction: the current file brings its associated files.
  virtual void SetWithAssociated(bool value);
  virtual void Build(TQRVItems& list) = 0;

 protected:
  TQRVFileListBuilder() = default;
  // Makes an item of each and hands it to AddItem.
  void AddFile(TQRVItems& list, const std::string& localPath);
  void AddVCSItem(TQRVItems& list, ssapi::ComPtr<ssapi::IVSSItem> vssItem);

  TQRVProject* project_ = nullptr;
  TQRVItem* currentItem_ = nullptr;
  TQRVExecute* filter_ = nullptr;
  bool withAssociated_ = true;
};

class TQRVCurrentFileListBuilder : public TQRVFileListBuilder {
  RTL_DECLARE_CLASS(TQRVCurrentFileListBuilder)
 public:
  TQRVCurrentFileListBuilder() = default;
  void Build(TQRVItems& list) override;
};

class TQRVVCSProjectListBuilder : public TQRVFileListBuilder {
  RTL_DECLARE_CLASS(TQRVVCSProjectListBuilder)
 public:
  TQRVVCSProjectListBuilder() = default;
  bool Accept(TQRVItem& item) override;
  void Build(TQRVItems& list) override;
};

class TQRVAllFilesListBuilder : public TQRVFileListBuilder {
  RTL_DECLARE_CLASS(TQRVAllFilesListBuilder)
 public:
  void Build(TQRVItems& list) override;

 protected:
  TQRVAllFilesListBuilder() = default;

 private:
  // Depth first: a subproject is walked before the next sibling.
  void AddVCSTree(TQRVItems& list, ssapi::ComPtr<ssapi::IVSSItem> vssProject);
  // Units and forms of the IDE's project whose path leaves the project folder.
  void AddOutsideFiles(TQRVItems& list);
  void AddOtherFiles(TQRVItems& list);
};

class TQRVAllVCSFilesListBuilder : public TQRVAllFilesListBuilder {
  RTL_DECLARE_CLASS(TQRVAllVCSFilesListBuilder)
 public:
  TQRVAllVCSFilesListBuilder() = default;
  bool Accept(TQRVItem& item) override;
};

class TQRVDifferentFilesListBuilder : public TQRVAllVCSFilesListBuilder {
  RTL_DECLARE_CLASS(TQRVDifferentFilesListBuilder)
 public:
  TQRVDifferentFilesListBuilder() = default;
  // In SourceSafe, the local file exists and differs, and the user has not checked it out.
  bool Accept(TQRVItem& item) override;
};

class TQRVAllLocalFilesListBuilder : public TQRVFileListBuilder {
  RTL_DECLARE_CLASS(TQRVAllLocalFilesListBuilder)
 public:
  TQRVAllLocalFilesListBuilder() = default;
  void Build(TQRVItems& list) override;
};

}  // namespace qrv
