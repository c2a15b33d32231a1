/*
 * Ties the lock state of the form designer to the check-out state of one form's file. Selecting
 * the form sets the lock through the shared lock menu, and changing it may bring up a warning. The
 * notifier holds a reference on its module and a place in a list of live notifiers; FreeSelf gives
 * up the first and the destructor the second.
 */
#include "addin/ide/TQRVModuleNotifier.h"

#include <algorithm>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/forms/TQRVExceptionHandler.h"
#include "addin/ide/TQRVLockMenu.h"
#include "addin/settings/TRegOptions.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "vcl/Forms.h"

namespace qrv {

namespace {

// The notifiers alive, so that the add-in can take them back from modules still open when it goes.
std::vector<TQRVModuleNotifier*>& LiveNotifiers() {
  static std::vector<TQRVModuleNotifier*> notifiers;
  return notifiers;
}

// A missing component, a failed read and a value that is not an integer all give 0.
int IntProperty(ota::TIComponentInterface* component, const char* name) {
  ota::TPropValue value;
  if (!component || !component->GetPropValueByName(name, value)) return 0;
  if (const auto* number = std::get_if<int32_t>(&value)) return *number;
  return 0;
}

}  // namespace

TQRVModuleNotifier::TQRVModuleNotifier(ota::TIModuleInterface* module,
                                       std::unique_ptr<TQRVItem> item, TRegOptions* options)
    : module_(module), item_(std::move(item)), options_(options), lockMenu_(QRVLockMenu()) {
  module_->AddRef();
  LiveNotifiers().push_back(this);
}

TQRVModuleNotifier::~TQRVModuleNotifier() { std::erase(LiveNotifiers(), this); }

void TQRVModuleNotifier::Register() {
  registered_ = module_->AddNotifier(this);
  // Records the starting position, so that the first change is compared with it and not with 0, 0.
  FormMoved();
}

void TQRVModuleNotifier::FreeSelf() {
  // The module is needed to unregister, so it is released afterwards. Release on this object comes
  // last, because no member may be touched once it is gone.
  if (registered_) module_->RemoveNotifier(this);
  registered_ = false;
  module_->Release();
  module_ = nullptr;
  Release();
}

// Takes the last entry afresh each time, as FreeSelf shrinks the list through the destructor and
// would invalidate an iterator.
void TQRVModuleNotifier::FreeAll() {
  while (!LiveNotifiers().empty()) LiveNotifiers().back()->FreeSelf();
}

void TQRVModuleNotifier::Notify(ota::TNotifyCode notifyCode) {
  try {
    switch (notifyCode) {
      case ota::ncModuleDeleted:
        FreeSelf();  // this is gone now
        return;
      case ota::ncFormModified:
        CheckFormChange();
        break;
      case ota::ncFormSelected:
        UpdateLock();
        break;
      default:
        break;
    }
  } catch (...) {
    ReportCurrentException(nullptr);
  }
}

bool TQRVModuleNotifier::FormMoved() {
  ota::TIRef<ota::TIFormInterface> form(module_ ? module_->GetFormInterface() : nullptr);
  ota::TIRef<ota::TIComponentInterface> component(form ? form->GetFormComponent() : nullptr);
  const int top = IntProperty(component.get(), "Top");
  const int left = IntProperty(component.get(), "Left");
  const bool moved = top != formTop_ || left != formLeft_;
  formTop_ = top;
  formLeft_ = left;
  return moved;
}

void TQRVModuleNotifier::UpdateLock() {
  // Drops the remembered state, as the file may have been checked in or out since the last
  // selection.
  item_->MarkStale();
  ssapi::ComPtr<ssapi::IVSSItem> vss = item_->IsInSourceControl() ? item_->GetVSSItem() : nullptr;
  const bool mine = vss && vss->IsCheckedOut() == ssapi::VSSFILE_CHECKEDOUT_ME;
  // A file checked out by somebody else is locked too. A file outside source control gets the
  // user's own choice.
  lockMenu_->SetLockState(vss && !mine ? TQRVLockMenu::lmLock : TQRVLockMenu::lmUser);
}

void TQRVModuleNotifier::CheckFormChange() {
  // Read before the early returns, so that the stored position stays current even when no warning
  // is due. Otherwise an old move would be counted with a later change.
  const bool moved = FormMoved();
  if (!options_->GetWarningOnFormChange() || lockMenu_->IsUnlocked()) return;
  item_->MarkStale();
  if (!item_->IsInSourceControl()) return;
  ssapi::ComPtr<ssapi::IVSSItem> vss = item_->GetVSSItem();
  if (!vss || vss->IsCheckedOut() == ssapi::VSSFILE_CHECKEDOUT_ME) return;
  if (moved && !options_->GetWarningOnFormMove()) return;
  std::string warning = item_->GetLocalSpec();
  warning += "\nThe file is checked in, Please check out the form before doing any changes";
  vcl::Application()->MessageBox(warning, QRVGlobals()->ProductName,
                                 vcl::MB_OK | vcl::MB_ICONWARNING);
  module_->ShowSource();
}

}  // namespace qrv
