#pragma once
// Watches one opened file that has a form: locks the form designer's controls while the form's
// file is checked in (through the lock menu), and warns when such a form is changed anyway. It
// lives until the IDE reports its module deleted, or until the add-in goes (FreeAll).
#include <memory>

#include "ota/EditIntf.h"

namespace qrv {

class TQRVItem;
class TRegOptions;
class TQRVLockMenu;

class TQRVModuleNotifier : public ota::TIModuleNotifier {
 public:
  // Takes its own reference on the module; item is owned, options are not.
  TQRVModuleNotifier(ota::TIModuleInterface* module, std::unique_ptr<TQRVItem> item,
                     TRegOptions* options);
  ~TQRVModuleNotifier() override;

  // Registers with the module and records the form's position.
  void Register();

  void Notify(ota::TNotifyCode notifyCode) override;
  void ComponentRenamed(vcl::TComponent*, const std::string&, const std::string&) override {}

  // Unregisters and frees every module notifier still alive (the add-in is going).
  static void FreeAll();

 private:
  // Unregisters from the module, lets go of it and frees itself.
  void FreeSelf();
  // Reads the form's position; true when it differs from the last one.
  bool FormMoved();
  void UpdateLock();
  void CheckFormChange();

  ota::TIModuleInterface* module_;  // one reference of ours
  int formTop_ = 0;
  int formLeft_ = 0;
  std::unique_ptr<TQRVItem> item_;
  TRegOptions* options_;
  TQRVLockMenu* lockMenu_;
  bool registered_ = false;
};

}  // namespace qrv
