/*
 * Checks class descriptors on a three-level hierarchy of an abstract base, a concrete class and a
 * leaf. The macros at namespace scope define the descriptors, and the tests then follow their
 * parent links, call their factories and look them up by name. The last test registers a
 * descriptor by hand to watch it disappear again.
 */
#include <gtest/gtest.h>

#include "rtl/ClassInfo.h"
#include "rtl/Exception.h"

namespace {

class TAnimal : public rtl::TObject {
  RTL_DECLARE_CLASS(TAnimal)
 public:
  virtual int Legs() const = 0;
};

class TDog : public TAnimal {
  RTL_DECLARE_CLASS(TDog)
 public:
  int Legs() const override { return 4; }
};

class TPuppy : public TDog {
  RTL_DECLARE_CLASS(TPuppy)
};

// TAnimal has a pure virtual method and cannot be instantiated, so it takes the abstract form,
// which leaves its factory empty.
RTL_DEFINE_ABSTRACT_CLASS(TAnimal, rtl::TObject)
RTL_DEFINE_CLASS(TDog, TAnimal)
RTL_DEFINE_CLASS(TPuppy, TDog)

TEST(ClassInfo, NamesAndParentsFollowTheHierarchy) {
  TPuppy puppy;
  EXPECT_EQ(puppy.ClassName(), "TPuppy");
  EXPECT_EQ(&puppy.ClassType(), &TPuppy::StaticClass());
  EXPECT_EQ(TPuppy::StaticClass().parent, &TDog::StaticClass());
  EXPECT_EQ(rtl::TObject::StaticClass().ClassName(), "TObject");
  EXPECT_EQ(rtl::TObject::StaticClass().parent, nullptr);
}

TEST(ClassInfo, InheritsFromItselfAndAncestorsOnly) {
  TDog dog;
  EXPECT_TRUE(dog.InheritsFrom(TDog::StaticClass()));
  EXPECT_TRUE(dog.InheritsFrom(TAnimal::StaticClass()));
  EXPECT_TRUE(dog.InheritsFrom(rtl::TObject::StaticClass()));
  EXPECT_FALSE(dog.InheritsFrom(TPuppy::StaticClass()));
  EXPECT_FALSE(dog.InheritsFrom(rtl::Exception::StaticClass()));
}

TEST(ClassInfo, FactoryMakesTheDescribedClassAndAbstractClassesHaveNone) {
  // ASSERT stops the test here, because the next line calls the factory.
  ASSERT_TRUE(TPuppy::StaticClass().factory);
  auto made = TPuppy::StaticClass().factory();
  EXPECT_EQ(made->ClassName(), "TPuppy");
  EXPECT_EQ(dynamic_cast<TAnimal&>(*made).Legs(), 4);
  EXPECT_FALSE(TAnimal::StaticClass().factory);
}

TEST(ClassInfo, ClassesAreFoundByNameWithoutRegardToCase) {
  // GetClass reports an unknown name with a null pointer, while FindClass throws EClassNotFound.
  EXPECT_EQ(rtl::GetClass("tpuppy"), &TPuppy::StaticClass());
  EXPECT_EQ(rtl::FindClass("TANIMAL"), &TAnimal::StaticClass());
  EXPECT_EQ(rtl::GetClass("TObject"), &rtl::TObject::StaticClass());
  // The unit is the defining source file's name; a hand-made descriptor has none.
  EXPECT_EQ(TPuppy::StaticClass().UnitName(), "ClassInfoTest");
  EXPECT_EQ(rtl::TObject::StaticClass().UnitName(), "");
  EXPECT_EQ(rtl::GetClass("EConvertError"), &rtl::EConvertError::StaticClass());
  EXPECT_EQ(rtl::GetClass("TCat"), nullptr);
  try {
    rtl::FindClass("TCat");
    FAIL() << "no exception";
  } catch (const rtl::EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TCat not found");
  }
}

TEST(ClassInfo, UnregisteredClassesAreNoLongerFound) {
  static const rtl::TClassInfo temporary{"TTemporaryClass", &rtl::TObject::StaticClass(), nullptr};
  {
    // The inner scope ends the registration's life before the last lookup. Registrations are not
    // counted: one destructor removes the class although it was registered twice.
    rtl::TClassRegistration registration(temporary);
    rtl::RegisterClass(temporary);  // twice is harmless
    EXPECT_EQ(rtl::GetClass("ttemporaryclass"), &temporary);
  }
  EXPECT_EQ(rtl::GetClass("TTemporaryClass"), nullptr);
}

}  // namespace
