#pragma once
// The factory of the add-in's windows, so that a host variant could substitute a window class.
// Each operation returns a new window that the caller owns; operations come with their windows.

#include <memory>

#include "addin/core/Singleton.h"
#include "addin/start/TFrmSplash.h"

namespace qrv {

class TQRVFormFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVFormFactory)
 public:
  // The splash window, owned by the IDE's splash form (the first form among the application's
  // components without a component name) when there is one: the caller then hands it over
  // (release()) once it is shown. Without such a form, the caller's.
  virtual TFormPtr<TFrmSplash> CreateFrmSplash();

 protected:
  TQRVFormFactory() = default;
};

TQRVFormFactory* QRVFormFactory();

}  // namespace qrv
