#pragma once
// The factory of the file list builders (current file, SourceSafe project, different files, all
// SourceSafe or local files, synchronization lists). Each operation returns a new object that the
// caller owns; operations come with the classes they make.

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVFileListBuilderFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVFileListBuilderFactory)
 protected:
  TQRVFileListBuilderFactory() = default;
};

TQRVFileListBuilderFactory* QRVFileListBuilderFactory();

}  // namespace qrv
