#include "addin/core/QRVEntry.h"

#include <memory>

#include "addin/core/ErrorReport.h"
#include "addin/core/Globals.h"
#include "addin/core/TQRVClient.h"
#include "addin/core/TQRVFormFactory.h"
#include "vcl/Forms.h"

namespace qrv {

TFrmSplash* ShowSplash() {
  TFormPtr<TFrmSplash> splash = QRVFormFactory()->CreateFrmSplash();
  auto* owner = dynamic_cast<vcl::TCustomForm*>(splash->Owner());
  if (!owner) {
    splash->Close();
    return nullptr;
  }
  splash->PlaceBelow(*owner);
  splash->Show();
  splash->Update();
  return splash.release();  // goes away with the IDE's splash
}

namespace {

// The report's sender: the product profile, unless asking for it is what failed.
rtl::TObject* ProfileOrNothing() {
  try {
    return QRVGlobals();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

}  // namespace qrv

extern "C" QRV_EXPORT ota::TIVCSClient* QRVENTRY(ota::TIToolServices* toolServices) {
  using namespace qrv;
  // The splash belongs to the IDE's splash form, which outlives this call. When the start fails
  // the loader unloads this library, so the splash must go now: the IDE would otherwise free a
  // window whose code is gone.
  TFrmSplash* splash = nullptr;
  try {
    // The exception handler singleton (TQRVExceptionHandler) is obtained here first; from then on
    // it reports the add-in's unhandled errors.
    if (!toolServices) throw rtl::Exception("The IDE gave no tool services");
    vcl::Application()->SetHandle(toolServices->GetParentHandle());
    QRVGlobals()->ToolServices = toolServices;
    splash = ShowSplash();
    ota::TIRef<TQRVClient> client(new TQRVClient());
    // The hint manager singleton (TQRVHintManager) is obtained here; it routes the application's
    // hints from then on.
    return client.Detach();
  } catch (...) {
    TFormDeleter()(splash);
    ReportCurrentException(ProfileOrNothing());
    return nullptr;
  }
}
