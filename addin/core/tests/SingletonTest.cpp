// The singleton registry: variant resolution, registration rules, creation and destruction order,
// and the guards against constructing or freeing a singleton by hand.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"

namespace qrv {
namespace {

// What the test singletons' hooks did, in order ("+Name": Initialize, "-Name": Finalize).
std::vector<std::string> events;
// Test singletons whose Initialize raises, or asks for another class, when set.
bool failInitialize = false;
rtl::TClass requestInInitialize = nullptr;

// The hooks record ClassName(), so a variant that inherits them shows up in events under its own
// name.
class TTestService : public TSingleton {
  QRV_DECLARE_SINGLETON(TTestService)
 protected:
  TTestService() = default;
  void Initialize() override {
    events.push_back("+" + ClassName());
    // The request is cleared before the nested call, because the requested class may inherit this
    // same hook. With TTestOther set, TTestService records "+TTestService" and asks for
    // TTestOther, whose Initialize records "+TTestOther" and finds nothing left to ask for.
    // Without the exchange TTestOther would ask for itself.
    if (requestInInitialize) TSingleton::_Instance(std::exchange(requestInInitialize, nullptr));
  }
  void Finalize() override { events.push_back("-" + ClassName()); }
};

class TTestVariant : public TTestService {
  QRV_DECLARE_SINGLETON(TTestVariant)
 protected:
  TTestVariant() = default;
};

// Derives from TTestVariant, so that it can be registered under it and form a chain of two steps.
class TTestVariant2 : public TTestVariant {
  QRV_DECLARE_SINGLETON(TTestVariant2)
 protected:
  TTestVariant2() = default;
};

// A sibling of TTestVariant: both can be registered under TTestService, but neither under the
// other.
class TTestOther : public TTestService {
  QRV_DECLARE_SINGLETON(TTestOther)
 protected:
  TTestOther() = default;
};

// Raises from Initialize (after it did something that Finalize has to undo) when failInitialize.
class TTestFailing : public TSingleton {
  QRV_DECLARE_SINGLETON(TTestFailing)
 protected:
  TTestFailing() = default;
  void Initialize() override {
    events.push_back("+TTestFailing");
    // The event is recorded before the throw, so a test can see that Initialize had begun.
    if (failInitialize) throw rtl::Exception("cannot start");
  }
  void Finalize() override { events.push_back("-TTestFailing"); }
};

// Asks for itself while it initializes.
class TTestSelfRequest : public TSingleton {
  QRV_DECLARE_SINGLETON(TTestSelfRequest)
 protected:
  TTestSelfRequest() = default;
  void Initialize() override { _Instance(); }
};

// Each class names the same parent as its C++ declaration; the rule that a variant must inherit
// from its base depends on this relation.
RTL_DEFINE_CLASS(TTestService, TSingleton)
RTL_DEFINE_CLASS(TTestVariant, TTestService)
RTL_DEFINE_CLASS(TTestVariant2, TTestVariant)
RTL_DEFINE_CLASS(TTestOther, TTestService)
RTL_DEFINE_CLASS(TTestFailing, TSingleton)
RTL_DEFINE_CLASS(TTestSelfRequest, TSingleton)

class SingletonTest : public ::testing::Test {
 protected:
  // The registry goes first: destroying leftover singletons runs their Finalize, which writes to
  // events, so clearing the list earlier would let those entries into the test.
  void SetUp() override {
    DestroySingletonRegistry();
    events.clear();
    failInitialize = false;
    requestInInitialize = nullptr;
  }
  void TearDown() override { DestroySingletonRegistry(); }
};

TEST_F(SingletonTest, BaseAndRegisteredVariantYieldTheSameObject) {
  RegisterSingleton(&TQRVB4Globals::StaticClass(), &TQRVGlobals::StaticClass());
  TQRVGlobals* base = QRVGlobals();
  EXPECT_EQ(base->ClassName(), "TQRVB4Globals");
  // The variant's own accessor returns the derived type; the cast brings it to the base type for
  // the comparison.
  EXPECT_EQ(static_cast<TQRVGlobals*>(TQRVB4Globals::_Instance()), base);
  EXPECT_EQ(TQRVGlobals::_Instance(), base);
  // Three ways of asking have left one instance, listed under the class that was really made.
  EXPECT_EQ(SingletonRegistry().InstanceNames(), std::vector<std::string>{"TQRVB4Globals"});
}

TEST_F(SingletonTest, UnregisteredClassIsItsOwnSingleton) {
  TTestService* service = TTestService::_Instance();
  EXPECT_EQ(service->ClassName(), "TTestService");
  EXPECT_EQ(TTestService::_Instance(), service);
  EXPECT_EQ(events, std::vector<std::string>{"+TTestService"});  // made once
}

// Works on a local registry and only resolves classes, so no singleton is created and the shared
// registry stays as it was.
TEST_F(SingletonTest, ResolutionOfSelfChainedAndRepeatedRegistrations) {
  TSingletonRegistry registry;
  const rtl::TClass service = &TTestService::StaticClass(), variant = &TTestVariant::StaticClass(),
                    variant2 = &TTestVariant2::StaticClass(), other = &TTestOther::StaticClass();
  // A class registered under itself must end the resolution, not send it round in a loop.
  registry.RegisterSingleton(other, other);  // under itself
  EXPECT_EQ(registry.ResolveClass(other), other);

  // Resolution follows the chain to its end from wherever it starts: service goes through variant
  // to variant2, variant goes there directly, and variant2 has no entry and stays itself.
  registry.RegisterSingleton(variant, service);  // chain: service -> variant -> variant2
  registry.RegisterSingleton(variant2, variant);
  EXPECT_EQ(registry.ResolveClass(service), variant2);
  EXPECT_EQ(registry.ResolveClass(variant), variant2);
  EXPECT_EQ(registry.ResolveClass(variant2), variant2);

  // The repeated registration is accepted and listed, but the earlier entry for service still
  // decides. The list reads "base=variant" in the order of registration and keeps all four
  // entries.
  registry.RegisterSingleton(service, service);  // a second registration of one base
  EXPECT_EQ(registry.ResolveClass(service), variant2);
  EXPECT_EQ(registry.RegistrationNames(),
            (std::vector<std::string>{"TTestOther=TTestOther", "TTestService=TTestVariant",
                                      "TTestVariant=TTestVariant2", "TTestService=TTestService"}));

  // Names compare without regard to case.
  rtl::TClassInfo shouted{"TTESTSERVICE", &TSingleton::StaticClass(), nullptr};
  // This class info is a separate object that shares only the name with TTestService, so it can
  // reach variant2 only through a match by name.
  EXPECT_EQ(registry.ResolveClass(&shouted), variant2);
}

// The second call raises no error; it simply has no effect on which class is made.
TEST_F(SingletonTest, FirstRegistrationOfABaseWins) {
  RegisterSingleton(&TTestOther::StaticClass(), &TTestService::StaticClass());
  RegisterSingleton(&TTestVariant::StaticClass(), &TTestService::StaticClass());
  EXPECT_EQ(TTestService::_Instance()->ClassName(), "TTestOther");
}

// The arguments are the wrong way round on purpose: the base is offered as a variant of its own
// descendant. Afterwards TTestVariant still resolves to itself, so the refused call left no entry
// behind.
TEST_F(SingletonTest, RegistrationOfAClassNotInheritingFromTheBaseFailsAndRecordsNothing) {
  try {
    RegisterSingleton(&TTestService::StaticClass(), &TTestVariant::StaticClass());
    FAIL() << "no error";
  } catch (const ESingletonError& e) {
    EXPECT_EQ(e.Message(),
              "TTestService Tried to register asTTestVariant, But TTestService does not inherit "
              "from TTestVariant!");
  }
  EXPECT_TRUE(SingletonRegistry().RegistrationNames().empty());
  EXPECT_EQ(TTestVariant::_Instance()->ClassName(), "TTestVariant");
}

// An instance enters the list when its Initialize has finished, not when it is first asked for. A
// singleton requested during another's Initialize therefore comes earlier in the list and is
// finalized later, so the one that asked for it can still use it in its own Finalize.
TEST_F(SingletonTest, DestructionRunsLastCreatedFirstWithNestedRequestsEnteringEarlier) {
  // TTestService asks for TTestOther inside its Initialize: TTestOther enters first.
  requestInInitialize = &TTestOther::StaticClass();
  TTestService::_Instance();
  TTestFailing::_Instance();
  EXPECT_EQ(SingletonRegistry().InstanceNames(),
            (std::vector<std::string>{"TTestOther", "TTestService", "TTestFailing"}));
  // Drops the "+" entries, so that the comparison below sees only the destruction.
  events.clear();
  DestroySingletonRegistry();
  EXPECT_EQ(events, (std::vector<std::string>{"-TTestFailing", "-TTestService", "-TTestOther"}));
  // A fresh registry starts empty.
  EXPECT_TRUE(SingletonRegistry().InstanceNames().empty());
}

// Finalize runs even though Initialize raised, so a Finalize hook must cope with a start that was
// only half done. The failed object is not listed, and the next request starts afresh.
TEST_F(SingletonTest, FailedInitializeIsUndoneAndRetriedAtTheNextRequest) {
  failInitialize = true;
  EXPECT_THROW(TTestFailing::_Instance(), rtl::Exception);
  EXPECT_EQ(events, (std::vector<std::string>{"+TTestFailing", "-TTestFailing"}));
  EXPECT_TRUE(SingletonRegistry().InstanceNames().empty());
  failInitialize = false;
  EXPECT_NE(TTestFailing::_Instance(), nullptr);
  EXPECT_EQ(SingletonRegistry().InstanceNames(), std::vector<std::string>{"TTestFailing"});
}

// The inner request raises inside Initialize, and the error passes out through the outer request,
// which leaves no instance behind.
TEST_F(SingletonTest, ASingletonAskingForItselfWhileInitializingIsRefused) {
  try {
    TTestSelfRequest::_Instance();
    FAIL() << "no error";
  } catch (const ESingletonError& e) {
    EXPECT_EQ(e.Message(), "TTestSelfRequest was requested while it is being initialized");
  }
  EXPECT_TRUE(SingletonRegistry().InstanceNames().empty());
}

TEST_F(SingletonTest, ConstructingOrFreeingByHandRaises) {
  try {
    TQRVGlobals::Create();
    FAIL() << "no error";
  } catch (const ESingletonError& e) {
    EXPECT_EQ(e.Message(),
              "A client tried to instantiate TQRVGlobals by calling 'Create' The client should use "
              "'TQRVGlobals._Instance'!");
  }
  // The refused Create left no profile behind, so the variant can still be registered and take
  // effect here.
  RegisterSingleton(&TQRVB4Globals::StaticClass(), &TQRVGlobals::StaticClass());
  TQRVGlobals* globals = QRVGlobals();
  try {
    // The pointer is of the base type, yet the message names TQRVB4Globals, the class of the
    // object itself.
    globals->Free();
    FAIL() << "no error";
  } catch (const ESingletonError& e) {
    EXPECT_EQ(e.Message(),
              "A client tried to free TQRVB4Globals by using 'Free'. TQRVB4Globals is a Singleton "
              "and should not be freed manually!");
  }
  EXPECT_EQ(QRVGlobals(), globals);  // still there
}

}  // namespace
}  // namespace qrv
