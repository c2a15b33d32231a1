#pragma once
// Creating automation objects by their registration in HKEY_CLASSES_ROOT:
//   HKCR\<ProgID>\CLSID                       (default) = "{class id}"
//   HKCR\CLSID\{class id}\InprocServer32      (default) = Windows path of the server library
// The server library is loaded with win::LoadLibrary and asked for a class object through its
// export "DllGetClassObject" (DllGetClassObjectProc below); the class object makes the instance.
// Loaded servers stay loaded while the process runs, or until FreeUnusedLibraries finds that a
// server's "DllCanUnloadNow" reports no live objects.
//
// Failures raise EOleSysError with the system's message: REGDB_E_CLASSNOTREG ("Class not
// registered") when the class has no server, HRESULT_FROM_WIN32 of the loader's error when the
// library does not load, CO_E_ERRORINDLL when it lacks the export, or the server's own code.

#include <string>

#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace ssapi {

// The class object a server hands out for a class.
class IClassFactory : public IUnknown {
 public:
  static constexpr TGUID IID{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  // A new instance, asked for as interface iid (one reference in *object).
  virtual HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;
};

// The exports of a server library.
extern "C" {
using DllGetClassObjectProc = HRESULT (*)(const TGUID& clsid, const TGUID& iid, void** object);
using DllCanUnloadNowProc = HRESULT (*)();  // S_OK when no object of the server lives
using DllRegisterServerProc = HRESULT (*)();
using DllUnregisterServerProc = HRESULT (*)();
}

// The class id registered for a ProgID; raises EOleSysError CO_E_CLASSSTRING ("Invalid class
// string") when there is none. A braced class id is taken as it is.
TGUID ProgIDToClassID(const std::string& progId);

// A new object of the class, asked for as IUnknown.
ComPtr<IUnknown> CreateComObject(const TGUID& clsid);

// SourceSafe's database object: the class registered for "SourceSafe" (our own class id when
// that ProgID is not registered), asked for as IVSSDatabase.
ComPtr<IVSSDatabase> CreateVSSDatabase();

// Unloads the servers whose DllCanUnloadNow reports that none of their objects lives.
void FreeUnusedLibraries();

}  // namespace ssapi
