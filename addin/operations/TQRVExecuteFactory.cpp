/*
 * Builds the operations behind the base type TQRVExecute, so callers need none of the concrete
 * headers included here. Calls go through the one instance QRVExecuteFactory returns, and the
 * methods are virtual, so a replaced factory changes what those callers get. The two synchronize
 * operations come back to this factory for their parts while they are being constructed.
 */
#include "addin/operations/TQRVExecuteFactory.h"

#include "addin/operations/TQRVExecuteAddFile.h"
#include "addin/operations/TQRVExecuteCheckIn.h"
#include "addin/operations/TQRVExecuteCheckOut.h"
#include "addin/operations/TQRVExecuteGet.h"
#include "addin/operations/TQRVExecutePurge.h"
#include "addin/operations/TQRVExecuteRecover.h"
#include "addin/operations/TQRVExecuteRemoveFile.h"
#include "addin/operations/TQRVExecuteSyncClose.h"
#include "addin/operations/TQRVExecuteSynchronize.h"
#include "addin/operations/TQRVExecuteUndoCheckOut.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVExecuteFactory, TSingleton)

TQRVExecuteFactory* QRVExecuteFactory() { return TQRVExecuteFactory::_Instance(); }

TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateGet() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteGet);
}

TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateCheckOut() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteCheckOut);
}

TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateCheckIn() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteCheckIn);
}
TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateUndoCheckOut() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteUndoCheckOut);
}
TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateAddFile() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteAddFile);
}
TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateRemoveFile() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteRemoveFile);
}
// The constructor calls CreateGet, CreateAddFile and CreateCheckIn, so those must not lead back
// here, or construction would not end.
TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateSynchronize() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteSynchronize);
}
// Built from an add and a check-in part only; with no get part, it fetches nothing.
TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateSyncClose() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteSyncClose);
}
TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreatePurge() {
  return TExecutePtr<TQRVExecute>(new TQRVExecutePurge);
}
TExecutePtr<TQRVExecute> TQRVExecuteFactory::CreateRecover() {
  return TExecutePtr<TQRVExecute>(new TQRVExecuteRecover);
}

}  // namespace qrv
