#include "addin/operations/TQRVExecuteFactory.h"

#include "addin/operations/TQRVExecuteCheckOut.h"
#include "addin/operations/TQRVExecuteGet.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteFactory, TSingleton)

TQRVExecuteFactory* QRVExecuteFactory() { return TQRVExecuteFactory::_Instance(); }

TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateGet() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteGet);
}

TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateCheckOut() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteCheckOut);
}

}  // namespace qrv
