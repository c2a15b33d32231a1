/*
 * Puts its own click handler in front of the IDE's lock-controls command, so that a user's click
 * is recorded while the add-in's own toggles are not. Initialize must run first, and Finalize
 * gives the old handler back.
 */
#include "addin/ide/TQRVLockMenu.h"

#include "addin/core/EAssertionFailed.h"
#include "addin/ide/TComponentWatch.h"
#include "vcl/Forms.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVLockMenu, TSingleton)

TQRVLockMenu* QRVLockMenu() { return TQRVLockMenu::_Instance(); }

void TQRVLockMenu::Initialize() {
  vcl::TCustomForm* mainForm = vcl::Application()->MainForm();
  item_ = mainForm ? dynamic_cast<vcl::TMenuItem*>(mainForm->FindComponent(LockItemName)) : nullptr;
  QRVAssert(item_ != nullptr, "The IDE has no lock-controls menu command (uQRVLockMenu)");
  itemWatch_ = std::make_unique<TComponentWatch>();
  itemWatch_->Watch(item_, [this] { item_ = nullptr; });
  userLocked_ = item_->Checked();
  locked_ = false;
  previous_ = item_->OnClick;
  item_->OnClick = [this](vcl::TObject* Sender) { UserClick(Sender); };
}

void TQRVLockMenu::Finalize() {
  if (item_) item_->OnClick = previous_;
  itemWatch_.reset();
  item_ = nullptr;
  previous_ = nullptr;
}

void TQRVLockMenu::UserClick(vcl::TObject* Sender) {
  // The check still shows the state before this click, so its opposite is the user's new choice: a
  // checked item gives userLocked_ false.
  userLocked_ = !item_->Checked();
  locked_ = userLocked_;
  if (previous_) previous_(Sender);
}

// The IDE updates its items' checks when their menu opens.
void TQRVLockMenu::RefreshParent() {
  if (item_ && item_->Parent()) item_->Parent()->Click();
}

// Calls the IDE's handler directly instead of clicking the item, because UserClick would record
// the add-in's change as the user's choice.
void TQRVLockMenu::Toggle() {
  if (previous_) previous_(item_);
}

void TQRVLockMenu::SetLockState(int mode) {
  if (!item_) return;
  RefreshParent();
  const bool lock = mode == lmLock ? true : mode == lmUnlock ? false : userLocked_;
  if (lock == locked_) return;
  locked_ = lock;
  Toggle();
}

bool TQRVLockMenu::IsUnlocked() {
  RefreshParent();
  return !locked_;
}

}  // namespace qrv
