#include "ssapi/Activation.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "win/Module.h"
#include "win/Registry.h"

namespace ssapi {

namespace {

// Servers loaded by CreateComObject; each holds one library reference.
std::mutex serversLock;
std::vector<win::HMODULE> servers;

// The default value of a key under HKEY_CLASSES_ROOT, "" when the key or value is missing or
// not a string.
std::string ClassesRootDefault(const std::string& key) {
  win::TRegistry registry(win::KEY_READ);
  registry.SetRootKey(win::HKEY_CLASSES_ROOT);
  if (!registry.OpenKeyReadOnly(key)) return {};
  if (registry.GetDataType("") != win::rdString && registry.GetDataType("") != win::rdExpandString)
    return {};
  return registry.ReadString("");
}

template <class Proc>
Proc Export(win::HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(win::GetProcAddress(module, name));
}

// Loads the server once for the process; later loads give back their extra reference.
win::HMODULE LoadServer(const std::string& path) {
  win::HMODULE module = win::LoadLibrary(path);
  if (!module) throw EOleSysError("", HRESULT_FROM_WIN32(win::GetLastError()));
  std::lock_guard lock(serversLock);
  if (std::find(servers.begin(), servers.end(), module) != servers.end())
    win::FreeLibrary(module);
  else
    servers.push_back(module);
  return module;
}

}  // namespace

TGUID ProgIDToClassID(const std::string& progId) {
  if (auto guid = TGUID::Parse(progId)) return *guid;
  if (auto guid = TGUID::Parse(ClassesRootDefault(progId + "\\CLSID"))) return *guid;
  throw EOleSysError("", CO_E_CLASSSTRING);
}

ComPtr<IUnknown> CreateComObject(const TGUID& clsid) {
  std::string path = ClassesRootDefault("CLSID\\" + clsid.ToString() + "\\InprocServer32");
  if (path.empty()) throw EOleSysError("", REGDB_E_CLASSNOTREG);
  win::HMODULE module = LoadServer(path);
  auto getClassObject = Export<DllGetClassObjectProc>(module, "DllGetClassObject");
  if (!getClassObject) throw EOleSysError("", CO_E_ERRORINDLL);
  void* object = nullptr;
  OleCheck(getClassObject(clsid, IClassFactory::IID, &object));
  auto factory = ComPtr<IClassFactory>::Attach(static_cast<IClassFactory*>(object));
  object = nullptr;
  OleCheck(factory->CreateInstance(nullptr, IUnknown::IID, &object));
  return ComPtr<IUnknown>::Attach(static_cast<IUnknown*>(object));
}

ComPtr<IVSSDatabase> CreateVSSDatabase() {
  TGUID clsid = CLSID_VSSDatabase;
  try {
    clsid = ProgIDToClassID(kVSSDatabaseProgID);
  } catch (const EOleSysError&) {
    // Not registered by name: the class may still be registered by its id.
  }
  ComPtr<IVSSDatabase> database = CreateComObject(clsid).As<IVSSDatabase>();
  if (!database) throw EOleSysError("", E_NOINTERFACE);
  return database;
}

void FreeUnusedLibraries() {
  std::lock_guard lock(serversLock);
  for (auto it = servers.begin(); it != servers.end();) {
    auto canUnload = Export<DllCanUnloadNowProc>(*it, "DllCanUnloadNow");
    if (canUnload && canUnload() == S_OK) {
      win::FreeLibrary(*it);
      it = servers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ssapi
