#include "addin/core/Singleton.h"

#include <algorithm>

#include "rtl/Strings.h"

namespace qrv {

RTL_DEFINE_ABSTRACT_CLASS(ESingletonError, rtl::Exception)
RTL_DEFINE_ABSTRACT_CLASS(TSingleton, rtl::TObject)

// ---- TSingleton
// ----------------------------------------------------------------------------------

void TSingletonDestroyer::operator()(TSingleton* instance) const {
  if (instance) instance->DestroyInstance();
}

TSingletonPtr TSingleton::CreateInstance(rtl::TClass cls) {
  if (!cls || !cls->factory)
    throw ESingletonError(std::string(cls ? cls->name : "nil") + " cannot be instantiated");
  std::unique_ptr<rtl::TObject> object = cls->factory();
  auto* singleton = dynamic_cast<TSingleton*>(object.get());
  if (!singleton) throw ESingletonError(std::string(cls->name) + " is not a singleton class");
  object.release();
  TSingletonPtr instance(singleton);
  instance->Initialize();
  return instance;
}

void TSingleton::DestroyInstance() {
  Finalize();
  delete this;
}

void TSingleton::Create(rtl::TClass cls) {
  std::string name = cls ? cls->name : "nil";
  throw ESingletonError("A client tried to instantiate " + name + " by calling 'Create' " +
                        "The client should use '" + name + "._Instance'!");
}

void TSingleton::Free() {
  std::string name = ClassName();
  throw ESingletonError("A client tried to free " + name + " by using 'Free'. " + name +
                        " is a Singleton and should not be freed manually!");
}

TSingleton* TSingleton::_Instance(rtl::TClass cls) {
  TSingletonRegistry& registry = SingletonRegistry();
  return registry.GetInstance(registry.ResolveClass(cls));
}

// ---- TSingletonRegistry
// --------------------------------------------------------------------------

TSingletonRegistry::~TSingletonRegistry() {
  // The last created goes first. A Finalize may still ask for an earlier singleton (found) or for
  // one never made (made now and destroyed next), so the entry leaves the list before it goes.
  while (!instances_.empty()) {
    TSingletonPtr last = std::move(instances_.back().instance);
    instances_.pop_back();
    last.reset();
  }
}

void TSingletonRegistry::RegisterSingleton(rtl::TClass variant, rtl::TClass base) {
  if (!variant || !base) throw ESingletonError("RegisterSingleton needs two classes");
  if (!variant->InheritsFrom(*base)) {
    std::string v = variant->name, b = base->name;
    throw ESingletonError(v + " Tried to register as" + b + ", But " + v +
                          " does not inherit from " + b + "!");
  }
  registrations_.push_back({std::string(base->name) + "=" + variant->name, variant});
}

const TSingletonRegistry::TRegistration* TSingletonRegistry::FindRegistration(
    const std::string& baseName) const {
  for (const TRegistration& r : registrations_) {
    std::string_view entry = r.entry;
    if (rtl::SameText(entry.substr(0, entry.find('=')), baseName)) return &r;
  }
  return nullptr;
}

rtl::TClass TSingletonRegistry::ResolveClass(rtl::TClass cls) const {
  // A registration cycle (A=B and B=A) would never end: the classes already passed are kept, and
  // the chain stops at the first one seen again.
  std::vector<rtl::TClass> seen;
  while (cls) {
    const TRegistration* r = FindRegistration(cls->name);
    if (!r || rtl::SameText(r->variant->name, cls->name)) return r ? r->variant : cls;
    if (std::find(seen.begin(), seen.end(), r->variant) != seen.end()) return r->variant;
    seen.push_back(cls);
    cls = r->variant;
  }
  return cls;
}

TSingleton* TSingletonRegistry::FindInstance(const std::string& className) const {
  for (const TInstanceEntry& e : instances_)
    if (rtl::SameText(e.className, className)) return e.instance.get();
  return nullptr;
}

TSingleton* TSingletonRegistry::GetInstance(rtl::TClass cls) {
  if (!cls) throw ESingletonError("GetInstance needs a class");
  if (TSingleton* existing = FindInstance(cls->name)) return existing;
  for (const std::string& name : underConstruction_)
    if (rtl::SameText(name, cls->name))
      throw ESingletonError(std::string(cls->name) +
                            " was requested while it is being initialized");
  underConstruction_.push_back(cls->name);
  TSingletonPtr instance;
  try {
    instance = TSingleton::CreateInstance(cls);
  } catch (...) {
    underConstruction_.pop_back();
    throw;
  }
  underConstruction_.pop_back();
  TSingleton* result = instance.get();
  instances_.push_back({cls->name, std::move(instance)});
  return result;
}

std::vector<std::string> TSingletonRegistry::InstanceNames() const {
  std::vector<std::string> names;
  for (const TInstanceEntry& e : instances_) names.push_back(e.className);
  return names;
}

std::vector<std::string> TSingletonRegistry::RegistrationNames() const {
  std::vector<std::string> names;
  for (const TRegistration& r : registrations_) names.push_back(r.entry);
  return names;
}

// ---- The process-wide registry
// -------------------------------------------------------------------

namespace {
// Owned; deliberately not a static object with a destructor: the library's unload code destroys it
// (DestroySingletonRegistry) while everything the singletons' Finalize needs still exists.
TSingletonRegistry* processRegistry = nullptr;
}  // namespace

TSingletonRegistry& SingletonRegistry() {
  if (!processRegistry) processRegistry = new TSingletonRegistry();
  return *processRegistry;
}

void DestroySingletonRegistry() {
  // The destruction runs while the registry is still the process's own, so a Finalize that asks
  // for another (earlier) singleton still finds it; the pointer is forgotten afterwards.
  if (!processRegistry) return;
  std::unique_ptr<TSingletonRegistry> dying(processRegistry);
  dying.reset();
  processRegistry = nullptr;
}

void RegisterSingleton(rtl::TClass variant, rtl::TClass base) {
  SingletonRegistry().RegisterSingleton(variant, base);
}

}  // namespace qrv
