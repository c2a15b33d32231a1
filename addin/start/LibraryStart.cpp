#include "addin/start/LibraryStart.h"

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/forms/TQRVHintManager.h"
#include "addin/operations/TQRVConvertFactory.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/operations/TQRVExecuteTreeFiles.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/sourcesafe/TLoginFormManager.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/sourcesafe/TQRVTreeFiles.h"

namespace qrv {

namespace {
template <class Variant, class Base>
void Register() {
  RegisterSingleton(&Variant::StaticClass(), &Base::StaticClass());
}
// Every host, after its own list: the tree dialogs, which sit below the operations, reach them
// through this seam.
void RegisterLayerClasses() { Register<TQRVExecuteTreeFiles, TQRVTreeFiles>(); }

}  // namespace

void RegisterD3Classes() {}

void RegisterD4Classes() {
  Register<TQRVD4Factory, TQRVFactory>();
  Register<TQRVD4RegFactory, TQRVRegFactory>();
  Register<TQRVD4Globals, TQRVGlobals>();
  Register<TQRVD4ConvertFactory, TQRVConvertFactory>();
}

// The C++Builder 4 build also lists the factories under themselves: such a row changes nothing but
// shows in the registration list.
void RegisterB4Classes() {
  Register<TQRVB4Factory, TQRVFactory>();
  Register<TQRVB4RegFactory, TQRVRegFactory>();
  Register<TQRVExecuteFactory, TQRVExecuteFactory>();
  Register<TQRVFormFactory, TQRVFormFactory>();
  Register<TQRVFileListBuilderFactory, TQRVFileListBuilderFactory>();
  Register<TQRVB4Globals, TQRVGlobals>();
  Register<TQRVExceptionHandler, TQRVExceptionHandler>();
  Register<TQRVHintManager, TQRVHintManager>();
  Register<TLoginFormManager, TLoginFormManager>();
  Register<TQRVB4ConvertFactory, TQRVConvertFactory>();
}

void StartLibrary(void (*registerClasses)()) {
  for (void (*step)() : {registerClasses, RegisterLayerClasses}) {
    try {
      step();
    } catch (...) {
      ReportCurrentException(nullptr);
    }
  }
}

// Items and projects still alive at unload were leaked by their owners.
void StopLibrary() {
  for (void (*check)() : {AssertNoLiveItems, AssertNoLiveProjects}) {
    try {
      check();
    } catch (...) {
      ReportCurrentException(nullptr);
    }
  }
  DestroySingletonRegistry();
}

}  // namespace qrv
