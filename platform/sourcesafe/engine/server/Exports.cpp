// The library's exports: the class object, the unload test and self-registration.
#include "ComObject.h"
#include "Session.h"
#include "ssapi/Activation.h"
#include "win/Module.h"
#include "win/Registry.h"

namespace ssserver {

using namespace ssapi;

// A local static is initialised on first use, so the count is ready however early an object is
// constructed. Objects and server locks share it: one live factory and one lock make 2.
std::atomic<long>& LiveObjects() {
  static std::atomic<long> count{0};
  return count;
}

namespace {

// The factory is counted like the other objects, so holding it alone keeps DllCanUnloadNow at
// S_FALSE.
class TClassFactory final : public IClassFactory, private TRefCounted {
 public:
  SSSERVER_REFCOUNT
  HRESULT QueryInterface(const TGUID& iid, void** object) override {
    return Answer(this, iid, object, IUnknown::IID, IClassFactory::IID);
  }
  HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Aggregation is refused because the objects count their own references and have no outer
    // object to delegate to.
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      // The ComPtr holds a reference during the query, and a successful QueryInterface adds the
      // caller's. When the pointer goes out of scope the caller's reference remains; if the
      // interface was refused, the database is released here.
      ComPtr<IVSSDatabase> database = MakeDatabase();
      return database->QueryInterface(iid, object);
    } catch (...) {
      // No exception may cross the COM boundary, so whatever was thrown is reported with this one
      // code.
      return E_OUTOFMEMORY;
    }
  }
  HRESULT LockServer(bool lock) override {
    // A lock raises the count without an object, so each lock needs its matching unlock before the
    // library can unload.
    if (lock)
      ++LiveObjects();
    else
      --LiveObjects();
    return S_OK;
  }
};

const std::string& ClassKey() {
  static const std::string key = "\\CLSID\\" + CLSID_VSSDatabase.ToString();
  return key;
}

// The empty value name addresses the key's default value. A key that cannot be opened or created
// becomes an exception, so DllRegisterServer stops at the first failure instead of testing every
// call.
void WriteDefault(win::TRegistry& registry, const std::string& key, const std::string& value) {
  if (!registry.OpenKey(key, true)) throw win::ERegistryException("Failed to create key " + key);
  registry.WriteString("", value);
  registry.CloseKey();
}

}  // namespace

}  // namespace ssserver

using namespace ssapi;

extern "C" HRESULT DllGetClassObject(const TGUID& clsid, const TGUID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!(clsid == CLSID_VSSDatabase)) return CLASS_E_CLASSNOTAVAILABLE;
  try {
    // Each request gets a new factory, kept by the ComPtr until QueryInterface has taken the
    // caller's reference.
    ComPtr<IClassFactory> factory(new ssserver::TClassFactory());
    return factory->QueryInterface(iid, object);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

extern "C" HRESULT DllCanUnloadNow() { return ssserver::LiveObjects() == 0 ? S_OK : S_FALSE; }

// Registers the database class for this library's own location.
extern "C" HRESULT DllRegisterServer() {
  try {
    // An address inside this library finds its own module, not the host program's, so the path
    // registered below is the library's.
    auto self = win::ModuleFromAddress(reinterpret_cast<const void*>(&DllRegisterServer));
    if (!self || self->fileName.empty()) return SELFREG_E_CLASS;
    std::string clsid = CLSID_VSSDatabase.ToString();
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CLASSES_ROOT);
    ssserver::WriteDefault(registry, std::string("\\") + kVSSDatabaseProgID, "SourceSafe Database");
    ssserver::WriteDefault(registry, std::string("\\") + kVSSDatabaseProgID + "\\CLSID", clsid);
    ssserver::WriteDefault(registry, ssserver::ClassKey(), "VSSDatabase");
    ssserver::WriteDefault(registry, ssserver::ClassKey() + "\\ProgID", kVSSDatabaseProgID);
    // Opened directly instead of through WriteDefault, because two values go into this key.
    if (!registry.OpenKey(ssserver::ClassKey() + "\\InprocServer32", true)) return SELFREG_E_CLASS;
    registry.WriteString("", self->fileName);
    // Apartment makes COM keep calls to an object on the thread of its apartment, which suits an
    // engine session that is not thread-safe.
    registry.WriteString("ThreadingModel", "Apartment");
    return S_OK;
  } catch (const win::ERegistryException&) {
    return SELFREG_E_CLASS;
  } catch (...) {
    return E_FAIL;
  }
}

extern "C" HRESULT DllUnregisterServer() {
  try {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_CLASSES_ROOT);
    // The keys follow from the class id and ProgID alone, so the library's location need not be
    // known here.
    registry.DeleteKey(ssserver::ClassKey());
    registry.DeleteKey(std::string("\\") + kVSSDatabaseProgID);
    return S_OK;
  } catch (const win::ERegistryException&) {
    return SELFREG_E_CLASS;
  } catch (...) {
    return E_FAIL;
  }
}
