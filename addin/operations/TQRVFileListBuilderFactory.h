#pragma once
// The factory of the file list builders: each operation makes a new builder that the caller owns.

#include <memory>

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVFileListBuilder;

class TQRVFileListBuilderFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVFileListBuilderFactory)
 public:
  virtual std::unique_ptr<TQRVFileListBuilder> CreateCurrentFileBuilder();
  virtual std::unique_ptr<TQRVFileListBuilder> CreateVCSProjectBuilder();
  virtual std::unique_ptr<TQRVFileListBuilder> CreateDifferentFilesBuilder();
  virtual std::unique_ptr<TQRVFileListBuilder> CreateAllVCSFilesBuilder();
  virtual std::unique_ptr<TQRVFileListBuilder> CreateAllLocalFilesBuilder();
  virtual std::unique_ptr<TQRVFileListBuilder> CreateSynchronizeBuilder();
  virtual std::unique_ptr<TQRVFileListBuilder> CreateSyncOpenBuilder();
  virtual std::unique_ptr<TQRVFileListBuilder> CreateSyncCloseBuilder();

 protected:
  TQRVFileListBuilderFactory() = default;
};

TQRVFileListBuilderFactory* QRVFileListBuilderFactory();

}  // namespace qrv
