#include "addin/start/QRVEntry.h"

#include <memory>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/forms/TQRVHintManager.h"
#include "addin/start/TFrmSplash.h"
#include "addin/start/TQRVClient.h"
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
  // From here on the add-in's own handler reports; a handler that cannot start is reported by
  // the application's standard display, and the start goes on.
  try {
    QRVExceptionHandler();
  } catch (...) {
    ReportCurrentException(nullptr);
  }
  try {
    if (!toolServices) throw rtl::Exception("The IDE gave no tool services");
    vcl::Application()->SetHandle(toolServices->GetParentHandle());
    QRVGlobals()->ToolServices = toolServices;
    splash = ShowSplash();
    ota::TIRef<TQRVClient> client(new TQRVClient());
    // From here until the library unloads the add-in routes the application's hints.
    QRVHintManager();
    return client.Detach();
  } catch (...) {
    TFormDeleter()(splash);
    ReportCurrentException(ProfileOrNothing());
    return nullptr;
  }
}
