/*
 * Gives access to the list builder factory, the same instance on every call until the registry is
 * destroyed.
 */
#include "addin/core/TQRVFileListBuilderFactory.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVFileListBuilderFactory, TSingleton)

TQRVFileListBuilderFactory* QRVFileListBuilderFactory() {
  return TQRVFileListBuilderFactory::_Instance();
}

}  // namespace qrv
