// Components: ownership, names, notification; class descriptors and look-up by name.

#include <gtest/gtest.h>

#include <cstdint>

#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

// Records what it hears and counts its own destruction.
class TProbe : public TComponent {
  RTL_DECLARE_CLASS(TProbe)
 public:
  explicit TProbe(TComponent* AOwner = nullptr, int* Destroyed = nullptr)
      : TComponent(AOwner), destroyed_(Destroyed) {}
  ~TProbe() override {
    if (destroyed_) ++*destroyed_;
  }
  // What was heard, by address: the component may be gone when the test looks.
  std::vector<std::pair<std::uintptr_t, TOperation>> Heard;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    Heard.push_back({reinterpret_cast<std::uintptr_t>(AComponent), Operation});
  }

 private:
  int* destroyed_;
};

RTL_DEFINE_CLASS(TProbe, TComponent)

std::pair<std::uintptr_t, TOperation> Event(const void* Component, TOperation Operation) {
  return {reinterpret_cast<std::uintptr_t>(Component), Operation};
}

TEST(CoreComponents, OwnerFreesItsComponentsAndHearsInsertAndRemove) {
  int destroyed = 0;
  auto owner = std::make_unique<TProbe>();
  auto* a = new TProbe(owner.get(), &destroyed);
  auto* b = new TProbe(owner.get(), &destroyed);
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(a->Owner(), owner.get());
  ASSERT_EQ(owner->Heard.size(), 2u);
  EXPECT_EQ(owner->Heard[0], Event(a, opInsert));
  auto removed = Event(a, opRemove);
  delete a;  // freed early: leaves the list, the owner and the siblings hear it
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Heard.back(), removed);
  EXPECT_EQ(b->Heard.back(), removed);
  owner.reset();
  EXPECT_EQ(destroyed, 2);
  EXPECT_THROW(TProbe().Components(0), rtl::Exception);
}

TEST(CoreComponents, NamesAreIdentifiersUniqueAmongSiblingsWithoutRegardToCase) {
  TProbe owner;
  auto* a = new TProbe(&owner);
  auto* b = new TProbe(&owner);
  a->SetName("btnOK");
  EXPECT_EQ(owner.FindComponent("BTNok"), a);
  EXPECT_EQ(owner.FindComponent("missing"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  try {
    b->SetName("BtnOk");
    FAIL() << "a duplicate name was accepted";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named BtnOk already exists");
  }
  EXPECT_EQ(b->Name(), "");
  for (const char* bad : {"1x", "a b", "ä", "x-y"})
    EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
  a->SetName("");  // empty names never clash
  b->SetName("");
  b->SetName("btnOK");  // free again once renamed
  // Another owner's names do not count.
  TProbe other;
  auto* c = new TProbe(&other);
  c->SetName("btnOK");
  EXPECT_EQ(other.FindComponent("btnOK"), c);
  // Moving a component into an owner that has its name already is refused.
  EXPECT_THROW(owner.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->Owner(), &other);
}

TEST(CoreComponents, FreeNotificationTellsComponentsOfOtherOwners) {
  TProbe watcher;
  auto owner = std::make_unique<TProbe>();
  auto* watched = new TProbe(owner.get());
  watched->FreeNotification(&watcher);
  auto removed = Event(watched, opRemove);
  owner.reset();
  ASSERT_FALSE(watcher.Heard.empty());
  EXPECT_EQ(watcher.Heard.back(), removed);
}

TEST(CoreComponents, TagAndRemovalGiveOwnershipBack) {
  TProbe owner;
  auto* c = new TProbe(&owner);
  c->SetTag(42);
  EXPECT_EQ(c->Tag(), 42);
  owner.RemoveComponent(c);
  std::unique_ptr<TProbe> mine(c);
  EXPECT_EQ(c->Owner(), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(CoreComponents, ControlsForgetAPopupMenuThatGoesAway) {
  // The probe stands in for a menu: any component freed early is forgotten by who points at it.
  class TFakeMenu : public TMenuBase {
   public:
    using TMenuBase::TMenuBase;
    bool DispatchCommand(WORD) override { return false; }
    bool IsShortCut(WORD, TShiftState) override { return false; }
    void Popup(int, int) override {}
  };
  TForm form;
  auto* label = new TLabel(&form);
  auto* menu = new TFakeMenu(&form);
  label->SetPopupMenu(menu);
  delete menu;
  EXPECT_EQ(label->PopupMenu(), nullptr);
  TForm other;  // another owner: free notification
  auto* foreign = new TFakeMenu(&other);
  label->SetPopupMenu(foreign);
  delete foreign;
  EXPECT_EQ(label->PopupMenu(), nullptr);
}

TEST(CoreClasses, EveryClassHasADescriptorAndFormsAreFoundByName) {
  TButton button;
  EXPECT_EQ(button.ClassName(), "TButton");
  EXPECT_TRUE(button.InheritsFrom(TWinControl::StaticClass()));
  EXPECT_TRUE(button.InheritsFrom(TComponent::StaticClass()));
  EXPECT_FALSE(button.InheritsFrom(TCustomForm::StaticClass()));
  TClass cls = GetClass("tform");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls, &TForm::StaticClass());
  std::unique_ptr<TObject> made = cls->factory();
  auto* form = dynamic_cast<TForm*>(made.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(GetClass("TNoSuchForm"), nullptr);
  EXPECT_THROW(FindClass("TNoSuchForm"), rtl::EClassNotFound);
}

}  // namespace
}  // namespace vcl
