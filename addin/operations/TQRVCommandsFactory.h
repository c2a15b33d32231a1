#pragma once
// The command sets factory: each command set it makes belongs to the caller. (The view commands
// of the viewers join it with the viewers.)

#include <memory>

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVFilesCommands;
class TQRVProjectCommands;
class TQRVCommands;

class TQRVCommandsFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVCommandsFactory)
 public:
  virtual std::unique_ptr<TQRVFilesCommands> CreateFilesCommands();
  virtual std::unique_ptr<TQRVProjectCommands> CreateProjectCommands();
  virtual std::unique_ptr<TQRVCommands> CreateCommands();

 protected:
  TQRVCommandsFactory() = default;
};

TQRVCommandsFactory* QRVCommandsFactory();

}  // namespace qrv
