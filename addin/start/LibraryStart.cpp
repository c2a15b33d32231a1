#include "addin/start/LibraryStart.h"

#include "addin/core/ErrorReport.h"
#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/core/TQRVCommandsFactory.h"
#include "addin/core/TQRVConvertFactory.h"
#include "addin/core/TQRVExecuteFactory.h"
#include "addin/core/TQRVFactory.h"
#include "addin/core/TQRVFileListBuilderFactory.h"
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
  Register<TQRVD4Factory, TQRVFactory>();
  Register<TQRVD4RegFactory, TQRVRegFactory>();
  Register<TQRVD4Globals, TQRVGlobals>();
  Register<TQRVD4ConvertFactory, TQRVConvertFactory>();
}

void RegisterB4Classes() {
  Register<TQRVB4Factory, TQRVFactory>();
  Register<TQRVB4RegFactory, TQRVRegFactory>();
  Register<TQRVExecuteFactory, TQRVExecuteFactory>();
  Register<TQRVFormFactory, TQRVFormFactory>();
  Register<TQRVCommandsFactory, TQRVCommandsFactory>();
  Register<TQRVFileListBuilderFactory, TQRVFileListBuilderFactory>();
  Register<TQRVB4Globals, TQRVGlobals>();
  // Here, each under itself, as their classes come: TQRVExceptionHandler, TQRVHintManager,
  // TLoginFormManager and TQRVLockMenu.
  Register<TQRVB4ConvertFactory, TQRVConvertFactory>();
}

void StartLibrary(void (*registerClasses)()) {
  try {
    registerClasses();
  } catch (...) {
    // The exception handler singleton's report takes this once it exists.
    ReportCurrentException(nullptr);
  }
}

void StopLibrary() { DestroySingletonRegistry(); }

}  // namespace qrv
