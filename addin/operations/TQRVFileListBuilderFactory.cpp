#include "addin/operations/TQRVFileListBuilderFactory.h"

#include "addin/operations/TQRVFileListBuilder.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVFileListBuilderFactory, TSingleton)

TQRVFileListBuilderFactory* QRVFileListBuilderFactory() {
  return TQRVFileListBuilderFactory::_Instance();
}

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

}  // namespace qrv
