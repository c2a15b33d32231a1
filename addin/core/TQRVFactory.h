#pragma once
// The factory of the IDE integration's and the item model's objects. Host variants replace it by
// registration (TQRVD4Factory makes the Delphi 4 items; TQRVB4Factory is the C++Builder 4 build's).
// Each operation returns a new object that the caller owns; operations come with the classes they
// make (menu, notifier, login, project trackers and projects, IDE and editor hooks, items, file
// lists, associations, the never-check-in list).

#include "addin/core/Singleton.h"

namespace qrv {

class TQRVFactory : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVFactory)
 protected:
  TQRVFactory() = default;
};

class TQRVD4Factory : public TQRVFactory {
  QRV_DECLARE_SINGLETON(TQRVD4Factory)
 protected:
  TQRVD4Factory() = default;
};

class TQRVB4Factory : public TQRVD4Factory {
  QRV_DECLARE_SINGLETON(TQRVB4Factory)
 protected:
  TQRVB4Factory() = default;
};

TQRVFactory* QRVFactory();

}  // namespace qrv
