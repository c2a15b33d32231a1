#include "addin/start/LibraryStart.h"

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/settings/TQRVRegFactory.h"

namespace qrv {

namespace {
template <class Variant, class Base>
void Register() {
  RegisterSingleton(&Variant::StaticClass(), &Base::StaticClass());
}
}  // namespace

void RegisterD3Classes() {}

void RegisterD4Classes() {
  Register<TQRVD4RegFactory, TQRVRegFactory>();
  Register<TQRVD4Globals, TQRVGlobals>();
}

// The C++Builder 4 build also lists the form factory under itself: such a row changes nothing but
// shows in the registration list.
void RegisterB4Classes() {
  Register<TQRVB4RegFactory, TQRVRegFactory>();
  Register<TQRVFormFactory, TQRVFormFactory>();
  Register<TQRVB4Globals, TQRVGlobals>();
  Register<TQRVExceptionHandler, TQRVExceptionHandler>();
}

void StartLibrary(void (*registerClasses)()) {
  try {
    registerClasses();
  } catch (...) {
    ReportCurrentException(nullptr);
  }
}

void StopLibrary() { DestroySingletonRegistry(); }

}  // namespace qrv
