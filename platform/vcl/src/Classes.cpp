/*
 * Provides assignment between objects and the ownership tree of components. An owner lists its
 * components, tells them of insertions and removals through Notification, and deletes them when it
 * is destroyed itself. Components with different owners can link through FreeNotification, so that
 * each hears when the other goes away. Destruction marks the whole subtree first, then informs
 * linked components, then deletes the owned ones and finally leaves the owner.
 */
#include "vcl/Classes.h"

#include <algorithm>

#include "rtl/Strings.h"

namespace vcl {

RTL_DEFINE_ABSTRACT_CLASS(EComponentError, rtl::Exception)
RTL_DEFINE_CLASS(TPersistent, TObject)
RTL_DEFINE_CLASS(TComponent, TPersistent)

bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B) {
  Dest = {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  // Rectangles that merely touch do not overlap: 0 to 10 and 10 to 20 give a left and right of 10.
  // Dest is then cleared so that no inverted values remain.
  if (Dest.IsEmpty()) {
    Dest = {};
    return false;
  }
  return true;
}

// ---- TPersistent ----------------------------------------------------------------------------

void TPersistent::Assign(const TPersistent* Source) {
  if (Source) {
    // Reached when the target's own Assign does not know the source. The source may then write
    // itself into the target, and the default AssignTo throws.
    Source->AssignTo(this);
    return;
  }
  throw rtl::EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw rtl::EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

// ---- TComponent -----------------------------------------------------------------------------

namespace {

// Accepts ASCII letters, digits and underscores with no digit in front: Button1 passes, 1Button
// and an empty string fail.
bool IsValidIdent(const std::string& s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(s[0])) return false;
  return std::all_of(s.begin(), s.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Subscribers in both directions: they forget this component, it forgets them.
  while (!freeNotifies_.empty()) {
    TComponent* other = freeNotifies_.back();
    // Taken off the list before the call, so the loop makes progress whatever the notified
    // component does to the links.
    freeNotifies_.pop_back();
    auto& theirs = other->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  beforeDestructionDone_ = true;
  Destroying();
}

void TComponent::Destroying() {
  // Stops a second walk through the children, since both BeforeDestruction and the destructor come
  // here.
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == name_) return;
  // An empty name is allowed and skips the syntax check.
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  if (owner_)
    owner_->ValidateRename(this, name_, NewName);
  else
    ValidateRename(nullptr, name_, NewName);
  name_ = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  // InsertComponent passes an empty current name, so a newcomer's name is always looked up.
  if (AComponent && !NewName.empty() && !rtl::SameText(CurName, NewName)) {
    TComponent* existing = FindComponent(NewName);
    if (existing && existing != AComponent)
      throw EComponentError("A component named " + NewName + " already exists");
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw rtl::Exception("List index out of bounds (" + std::to_string(Index) + ")");
  return components_[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& Name) const {
  // Components without a name cannot be found this way. The search covers direct children only.
  if (Name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (rtl::SameText(c->name_, Name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ == this) return;
  // A name must stay unique in the new owner's list.
  if (!AComponent->name_.empty()) ValidateRename(AComponent, "", AComponent->name_);
  // Done after the name check, so a clash throws while the component still belongs to its old
  // owner.
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ != this) return;
  // Sent while the component is still listed and owned, so handlers can still see where it
  // belonged.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
  components_.erase(std::remove(components_.begin(), components_.end(), AComponent),
                    components_.end());
  AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // Detached first, so the component's destructor finds no owner and does not call
    // RemoveComponent on this one. The last inserted goes first.
    Remove(c);
    // Called before delete, while the object is still whole; the flag keeps it from running twice.
    if (!c->beforeDestructionDone_) c->BeforeDestruction();
    delete c;
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (owner_ && AComponent->owner_ == owner_) return;  // siblings hear it through the owner
  auto add = [](std::vector<TComponent*>& v, TComponent* c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  };
  // The link is stored on both sides, so whichever is destroyed first can remove itself from the
  // other.
  add(freeNotifies_, AComponent);
  add(AComponent->freeNotifies_, this);
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  auto drop = [](std::vector<TComponent*>& v, TComponent* c) {
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  };
  drop(freeNotifies_, AComponent);
  if (AComponent) drop(AComponent->freeNotifies_, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Owned components hear it too: a sibling that pointed at the removed one can forget it.
  std::vector<TComponent*> copy = components_;
  // The loop walks a copy because a handler that adds or removes components would upset iteration
  // over the live list.
  for (TComponent* c : copy)
    if (c != AComponent) c->Notification(AComponent, Operation);
}

}  // namespace vcl
