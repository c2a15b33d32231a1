#pragma once
// Singletons: every process-wide service of the add-in (product profile, factories, exception
// handler, hint manager, ...) derives from TSingleton. Nobody constructs or frees one by hand: a
// client asks the class for its instance, the process-wide TSingletonRegistry makes it on the
// first request and destroys every instance, the last created first, when the library unloads.
//
// The registry also picks the host IDE's variant classes: a variant registered under its base
// class's name (RegisterSingleton(TQRVB4Globals, TQRVGlobals)) is what every request for the base
// yields from then on. Callers therefore always name the base class.
//
// Writing a singleton:
//
//   // TQRVFoo.h
//   class TQRVFoo : public TSingleton {
//     QRV_DECLARE_SINGLETON(TQRVFoo)
//    public:
//     virtual void DoSomething();
//    protected:
//     TQRVFoo() = default;          // only the registry constructs (through the class descriptor)
//     void Initialize() override;   // set fields, install hooks
//     void Finalize() override;     // undo Initialize (also after a failed Initialize)
//   };
//   TQRVFoo* QRVFoo();              // the free accessor: TQRVFoo::_Instance()
//
//   // TQRVFoo.cpp
//   RTL_DEFINE_CLASS(TQRVFoo, TSingleton)
//   TQRVFoo* QRVFoo() { return TQRVFoo::_Instance(); }
//
// A variant: class TQRVD4Foo : public TQRVFoo { QRV_DECLARE_SINGLETON(TQRVD4Foo) ... };
// RTL_DEFINE_CLASS(TQRVD4Foo, TQRVFoo); the library's start code registers it with
// RegisterSingleton(TQRVD4Foo::StaticClass(), TQRVFoo::StaticClass()).

#include <memory>
#include <string>
#include <vector>

#include "rtl/ClassInfo.h"
#include "rtl/Exception.h"

namespace qrv {

// Misuse of a singleton: constructing or freeing one by hand, or registering a class under a base
// it does not inherit from.
class ESingletonError : public rtl::Exception {
  RTL_DECLARE_CLASS(ESingletonError)
 public:
  using Exception::Exception;
};

class TSingleton;

// Destroys a singleton through its DestroyInstance (Finalize, then the destructor).
struct TSingletonDestroyer {
  void operator()(TSingleton* instance) const;
};
using TSingletonPtr = std::unique_ptr<TSingleton, TSingletonDestroyer>;

class TSingleton : public rtl::TObject {
  RTL_DECLARE_CLASS(TSingleton)
 public:
  // Guards: constructing or freeing a singleton by hand raises ESingletonError.
  [[noreturn]] static void Create(rtl::TClass cls);
  [[noreturn]] void Free();

  // The instance for cls: the registry's GetInstance(ResolveClass(cls)). Typed forms come with
  // QRV_DECLARE_SINGLETON (Type::_Instance()).
  static TSingleton* _Instance(rtl::TClass cls);

 protected:
  TSingleton() = default;
  // The real constructor: makes an object of cls through its class descriptor, then calls its
  // Initialize. When Initialize raises, the object is destroyed through DestroyInstance (so
  // Finalize undoes whatever was done) and the exception goes on. Only the registry calls it.
  static TSingletonPtr CreateInstance(rtl::TClass cls);
  // The real destructor: Finalize, then the object goes. Only the registry calls it (through
  // TSingletonPtr).
  virtual void DestroyInstance();
  // Hooks, empty here: Initialize sets fields and installs hooks, Finalize releases them.
  // Finalize must cope with an Initialize that stopped half-way.
  virtual void Initialize() {}
  virtual void Finalize() {}

 private:
  friend class TSingletonRegistry;
  friend struct TSingletonDestroyer;
};

// The process-wide list of singleton instances and of variant registrations.
class TSingletonRegistry {
 public:
  TSingletonRegistry() = default;
  TSingletonRegistry(const TSingletonRegistry&) = delete;
  TSingletonRegistry& operator=(const TSingletonRegistry&) = delete;
  // Destroys every instance, the last created first.
  ~TSingletonRegistry();

  // Registers variant in place of base. Raises ESingletonError (and records nothing) when the
  // variant does not inherit from the base; a class inherits from itself. When one base is
  // registered more than once, the first registration stays in force.
  void RegisterSingleton(rtl::TClass variant, rtl::TClass base);
  // The class that stands for cls: cls itself when nothing is registered under its name, else the
  // registered variant, resolved again (registrations chain: A=B, B=C resolves A to C).
  rtl::TClass ResolveClass(rtl::TClass cls) const;
  // The instance of exactly cls (no resolution), made on the first request. An instance enters
  // the list once its Initialize has finished, so a singleton requested inside another's
  // Initialize enters (and is destroyed) before (after) that one. Requesting a class again from
  // inside its own Initialize raises ESingletonError.
  TSingleton* GetInstance(rtl::TClass cls);

  // Instances in creation order, as "ClassName" (for error reports and tests).
  std::vector<std::string> InstanceNames() const;
  // Registrations as "Base=Variant", in registration order.
  std::vector<std::string> RegistrationNames() const;
  // The instance of the class named so (without regard to case), or nullptr when none was made.
  TSingleton* FindInstance(const std::string& className) const;

 private:
  struct TInstanceEntry {
    std::string className;
    TSingletonPtr instance;
  };
  struct TRegistration {
    std::string entry;  // "Base=Variant"
    rtl::TClass variant;
  };
  const TRegistration* FindRegistration(const std::string& baseName) const;

  std::vector<TInstanceEntry> instances_;
  std::vector<TRegistration> registrations_;
  std::vector<std::string> underConstruction_;
};

// The process-wide registry, made on first use.
TSingletonRegistry& SingletonRegistry();
// Destroys the process-wide registry and every singleton in it (at library unload; tests call it
// between cases); the next use makes a fresh one. Does nothing when there is none.
void DestroySingletonRegistry();
// Forwards to the process-wide registry (making it if needed).
void RegisterSingleton(rtl::TClass variant, rtl::TClass base);

}  // namespace qrv

// Declares a singleton class's descriptor (as RTL_DECLARE_CLASS) and its typed class-level
// operations: Type::_Instance() returns the instance that stands for Type (a registered variant,
// typed as Type); Type::Create() is the guard that raises ESingletonError.
#define QRV_DECLARE_SINGLETON(Type)                                                  \
 public:                                                                             \
  static Type* _Instance() {                                                         \
    return ::qrv::SingletonCast<Type>(::qrv::TSingleton::_Instance(&StaticClass())); \
  }                                                                                  \
  [[noreturn]] static void Create() { ::qrv::TSingleton::Create(&StaticClass()); }   \
  RTL_DECLARE_CLASS(Type)

namespace qrv {

// The instance typed as T; raises ESingletonError when it is not a T (a class of the same name
// from another module registered in its place).
template <class T>
T* SingletonCast(TSingleton* instance) {
  if (auto* typed = dynamic_cast<T*>(instance)) return typed;
  throw ESingletonError(std::string(instance ? instance->ClassName() : "nil") + " is not a " +
                        T::StaticClass().name);
}

}  // namespace qrv
