#pragma once
// Takes hold of the IDE's "lock controls" menu command, so that the add-in can lock the form
// designer while a form's file is checked in and give the user's own choice back afterwards. The
// IDE knows only its command (a toggle); the add-in keeps the state it set and the one the user
// chose.
#include <memory>

#include "addin/core/Singleton.h"
#include "addin/ide/TComponentWatch.h"
#include "vcl/Menus.h"

namespace qrv {

class TQRVLockMenu : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVLockMenu)
 public:
  static constexpr const char* LockItemName = "EditLockControlsItem";

  enum TLockMode { lmLock = 0, lmUnlock = 1, lmUser = 2 };
  virtual void SetLockState(int mode);
  virtual bool IsUnlocked();

  bool UserLocked() const { return userLocked_; }

 protected:
  TQRVLockMenu() = default;
  // Raises EAssertionFailed when the IDE's main form has no lock-controls item.
  void Initialize() override;
  void Finalize() override;

 private:
  void RefreshParent();
  void Toggle();
  void UserClick(vcl::TObject* Sender);

  vcl::TMenuItem* item_ = nullptr;  // the IDE's, not owned; nullptr once the IDE freed it
  // Hears when the IDE frees the item (its main window may go before the add-in does).
  std::unique_ptr<TComponentWatch> itemWatch_;
  vcl::TNotifyEvent previous_;
  bool locked_ = false;
  bool userLocked_ = false;
};

TQRVLockMenu* QRVLockMenu();

}  // namespace qrv
