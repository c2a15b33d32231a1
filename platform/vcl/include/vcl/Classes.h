#pragma once
// Persistent objects and components: ownership, names and notification.
//
// A component given an owner belongs to it: the owner deletes it when it is itself deleted (create
// owned components with `new TButton(Form)` and never delete them by hand unless you mean to; a
// component deleted early leaves its owner's list and the owner hears opRemove). A component
// without owner belongs to whoever made it (usually a std::unique_ptr).

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "rtl/ClassInfo.h"
#include "rtl/Exception.h"
#include "vcl/Types.h"

namespace vcl {

using rtl::TClass;
using rtl::TClassInfo;
using rtl::TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Raised for component errors: duplicate or invalid names.
class EComponentError : public rtl::Exception {
  RTL_DECLARE_CLASS(EComponentError)
 public:
  using Exception::Exception;
};

class TPersistent : public TObject {
  RTL_DECLARE_CLASS(TPersistent)
 public:
  // Copies Source into this object; raises rtl::EConvertError "Cannot assign a <X> to a <Y>" when
  // neither side knows how.
  virtual void Assign(const TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest) const;
};

enum TOperation { opInsert, opRemove };
enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csFreeNotification
};
using TComponentState = TSet<TComponentStateItem>;

class TComponent : public TPersistent {
  RTL_DECLARE_CLASS(TComponent)
 public:
  explicit TComponent(TComponent* AOwner = nullptr);
  // Leaves the owner, tells free-notification subscribers, then deletes the owned components.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Names are identifiers (letters, digits, "_", not starting with a digit) or empty, unique among
  // the owner's components without regard to case. Raises EComponentError otherwise
  // ("A component named X already exists", "'1x' is not a valid component name").
  virtual void SetName(const std::string& NewName);
  std::intptr_t Tag() const { return tag_; }
  void SetTag(std::intptr_t Tag) { tag_ = Tag; }
  TComponentState ComponentState() const { return state_; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const;  // raises rtl::Exception "List index out of bounds (i)"
  int ComponentIndex() const;               // position in the owner's list, -1 without owner
  // The owned component with this name, without regard to case; nullptr when there is none.
  TComponent* FindComponent(const std::string& Name) const;

  void InsertComponent(TComponent* AComponent);  // takes ownership (leaves its previous owner)
  void RemoveComponent(TComponent* AComponent);  // gives ownership up (to the caller)
  void DestroyComponents();                      // deletes every owned component, last first

  // AComponent hears Notification(this, opRemove) when this component goes away, although it
  // does not own it (for "not owned" pointers held across owners).
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Called by the code that is about to delete the component while it is still whole, so that
  // overrides of Destroying/BeforeDestruction see their own class's members.
  virtual void BeforeDestruction();

 protected:
  // Owner: a component was inserted into or removed from this component's list, or a component
  // this one subscribed to (FreeNotification) is going away.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);
  // Marks the component as being destroyed (csDestroying) and tells owned components too.
  void Destroying();

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::intptr_t tag_ = 0;
  TComponentState state_;
  std::vector<TComponent*> components_;    // owned
  std::vector<TComponent*> freeNotifies_;  // subscribers (both directions)
  bool beforeDestructionDone_ = false;
};

// A class reference of components (for registrations by class).
using TComponentClass = const TClassInfo*;

// Classes are found by name through the runtime library's registry (every class defined with
// RTL_DEFINE_CLASS registers itself): forms are found by their class name.
using rtl::FindClass;
using rtl::GetClass;
using rtl::RegisterClass;

// Deletes a component and clears the pointer (FreeAndNil).
template <typename T>
void FreeAndNil(T*& Object) {
  T* p = Object;
  Object = nullptr;
  if (p) {
    if constexpr (std::is_base_of_v<TComponent, T>) p->BeforeDestruction();
    delete p;
  }
}

}  // namespace vcl
