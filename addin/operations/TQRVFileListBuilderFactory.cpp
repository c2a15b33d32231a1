/*
 * Hands out a new file list builder on each call, through one shared factory instance. Callers see
 * only the abstract TQRVFileListBuilder, so a command can change its file set without knowing the
 * concrete class.
 */
#include "addin/operations/TQRVFileListBuilderFactory.h"

#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVSyncListBuilders.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVFileListBuilderFactory, TSingleton)

TQRVFileListBuilderFactory* QRVFileListBuilderFactory() {
  return TQRVFileListBuilderFactory::_Instance();
}

// A builder carries its context, filter and associated-files setting, so sharing one between
// commands would mix their state. The Create methods share one signature, because the table of
// file commands refers to them by member pointer.
std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateCurrentFileBuilder() {
  return std::make_unique<TQRVCurrentFileListBuilder>();
}

std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateVCSProjectBuilder() {
  return std::make_unique<TQRVVCSProjectListBuilder>();
}

std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateDifferentFilesBuilder() {
  return std::make_unique<TQRVDifferentFilesListBuilder>();
}

std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateAllVCSFilesBuilder() {
  return std::make_unique<TQRVAllVCSFilesListBuilder>();
}

std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateAllLocalFilesBuilder() {
  return std::make_unique<TQRVAllLocalFilesListBuilder>();
}

// This builder and the next two are declared in TQRVSyncListBuilders.h, apart from the others.
std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateSynchronizeBuilder() {
  return std::make_unique<TQRVSynchronizeListBuilder>();
}

std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateSyncOpenBuilder() {
  return std::make_unique<TQRVSyncOpenListBuilder>();
}

std::unique_ptr<TQRVFileListBuilder> TQRVFileListBuilderFactory::CreateSyncCloseBuilder() {
  return std::make_unique<TQRVSyncCloseListBuilder>();
}

}  // namespace qrv
