/*
 * Makes a new command set on every call and keeps none, so two callers never share one. The
 * headers of the sets are included here because the factory's own header only declares the
 * classes, while make_unique needs them complete.
 */
#include "addin/operations/TQRVCommandsFactory.h"

#include "addin/operations/TQRVCommands.h"
#include "addin/operations/TQRVFilesCommands.h"
#include "addin/operations/TQRVProjectCommands.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVCommandsFactory, TSingleton)

TQRVCommandsFactory* QRVCommandsFactory() { return TQRVCommandsFactory::_Instance(); }

std::unique_ptr<TQRVFilesCommands> TQRVCommandsFactory::CreateFilesCommands() {
  return std::make_unique<TQRVFilesCommands>();
}

std::unique_ptr<TQRVProjectCommands> TQRVCommandsFactory::CreateProjectCommands() {
  return std::make_unique<TQRVProjectCommands>();
}

std::unique_ptr<TQRVCommands> TQRVCommandsFactory::CreateCommands() {
  return std::make_unique<TQRVCommands>();
}

}  // namespace qrv
