#pragma once
// The builders of the synchronize command and of the offers made when a project opens or closes.
//
//   TQRVSynchronizeListBuilder  the project's SourceSafe files, then its units and forms (the
//                               synchronize operation as filter keeps what needs work)
//   TQRVSyncOpenListBuilder     the project's SourceSafe files missing on disk (new) or changed in
//                               SourceSafe and not checked out to the user (changed), counted
//   TQRVSyncCloseListBuilder    all project files; the sync-close operation decides as filter

#include <memory>

#include "addin/operations/TQRVFileListBuilder.h"

namespace qrv {

class TQRVSynchronizeListBuilder : public TQRVFileListBuilder {
  RTL_DECLARE_CLASS(TQRVSynchronizeListBuilder)
 public:
  TQRVSynchronizeListBuilder();
  ~TQRVSynchronizeListBuilder() override;
  // Both inner builders build into the list with this builder's context and filter; a file both
  // find keeps the place where it was first added.
  void Build(TQRVItems& list) override;

 private:
  std::unique_ptr<TQRVFileListBuilder> vcsFiles_;
  std::unique_ptr<TQRVFileListBuilder> localFiles_;
};

class TQRVSyncOpenListBuilder : public TQRVAllVCSFilesListBuilder {
  RTL_DECLARE_CLASS(TQRVSyncOpenListBuilder)
 public:
  TQRVSyncOpenListBuilder() = default;
  // In SourceSafe and missing on disk (a new file), or different and not checked out to the user
  // (a changed file). Every acceptance counts, also one that a later entry replaces.
  bool Accept(TQRVItem& item) override;
  int NewFiles() const { return newFiles_; }
  int ChangedFiles() const { return changedFiles_; }

 private:
  int newFiles_ = 0;
  int changedFiles_ = 0;
};

class TQRVSyncCloseListBuilder : public TQRVAllFilesListBuilder {
  RTL_DECLARE_CLASS(TQRVSyncCloseListBuilder)
 public:
  TQRVSyncCloseListBuilder() = default;
};

}  // namespace qrv
