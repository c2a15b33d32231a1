#pragma once
// The factory of the operations: one operation per kind, each a new object the caller owns and
// frees when its command ends (through TExecutePtr, so the changed files are reloaded then).
// A host variant could replace the factory by registering under its class.

#include "addin/core/Singleton.h"
#include "addin/operations/TQRVExecute.h"

namespace qrv {

class TQRVExecuteFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVExecuteFactory)
 public:
  virtual TExecutePtr<TQRVExecute> CreateGet();
  virtual TExecutePtr<TQRVExecute> CreateCheckOut();
  virtual TExecutePtr<TQRVExecute> CreateCheckIn();
  virtual TExecutePtr<TQRVExecute> CreateUndoCheckOut();
  virtual TExecutePtr<TQRVExecute> CreateAddFile();
  virtual TExecutePtr<TQRVExecute> CreateRemoveFile();
  virtual TExecutePtr<TQRVExecute> CreateSynchronize();
  virtual TExecutePtr<TQRVExecute> CreateSyncClose();
  virtual TExecutePtr<TQRVExecute> CreatePurge();
  virtual TExecutePtr<TQRVExecute> CreateRecover();

 protected:
  TQRVExecuteFactory() = default;
};

TQRVExecuteFactory* QRVExecuteFactory();

}  // namespace qrv
