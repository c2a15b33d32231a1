// The IDE's version-control loader (QRVD3.dll, QRVD4.dll, QRVB4.dll): the IDE finds it as
// "VcsManager" under its "Version Control" key and calls VCSManagerInit once. The loader loads the
// add-in library named "DllName" under the add-in's settings key for this IDE and hands the IDE's
// tool services to the add-in's QRVENTRY; the client it returns goes back to the IDE.

#include <string>

#include "hostide/VersionControl.h"
#include "ota/VcsIntf.h"
#include "win/Errors.h"
#include "win/Module.h"
#include "win/Registry.h"

// The IDE this loader serves.
#if defined(QRV_LOADER_HOST_D3)
#define QRV_LOADER_IDE_KEY "Delphi\\3.0"
#elif defined(QRV_LOADER_HOST_D4)
#define QRV_LOADER_IDE_KEY "Delphi\\4.0"
#elif defined(QRV_LOADER_HOST_B4)
#define QRV_LOADER_IDE_KEY "C++Builder\\4.0"
#else
#error "Define QRV_LOADER_HOST_D3, QRV_LOADER_HOST_D4 or QRV_LOADER_HOST_B4"
#endif

namespace {

const char* const kAddInKey = "\\Software\\Brantmoor\\Quorvane\\" QRV_LOADER_IDE_KEY;

win::HMODULE addIn = nullptr;
std::string lastError;

ota::TIVCSClient* Fail(std::string message) {
  lastError = std::move(message);
  if (addIn) win::FreeLibrary(std::exchange(addIn, nullptr));
  return nullptr;
}

}  // namespace

extern "C" QRV_EXPORT ota::TIVCSClient* VCSManagerInit(ota::TIToolServices* toolServices) {
  if (addIn) {  // a second call gets nothing; the add-in already running stays
    lastError = "The add-in is already loaded";
    return nullptr;
  }
  lastError.clear();
  std::string dllName;
  try {
    win::TRegistry reg(win::KEY_READ);
    reg.SetRootKey(win::HKEY_CURRENT_USER);
    if (reg.OpenKeyReadOnly(kAddInKey) && reg.GetDataType("DllName") == win::rdString)
      dllName = reg.ReadString("DllName");
  } catch (const rtl::Exception& e) {
    return Fail(e.Message());
  }
  if (dllName.empty()) return Fail(std::string("No add-in is installed under ") + kAddInKey);
  addIn = win::LoadLibrary(dllName);
  if (!addIn)
    return Fail("Cannot load " + dllName + ": " + win::SysErrorMessage(win::GetLastError()));
  auto entry = reinterpret_cast<ota::TQRVEntryProc>(win::GetProcAddress(addIn, ota::QRVEntryName));
  if (!entry) return Fail(dllName + " has no entry point " + ota::QRVEntryName);
  ota::TIVCSClient* client = entry(toolServices);
  if (!client) return Fail(dllName + " did not start");
  return client;
}

// Called by the IDE after it released the client.
extern "C" QRV_EXPORT void VCSManagerExit() {
  if (addIn) win::FreeLibrary(std::exchange(addIn, nullptr));
}

extern "C" QRV_EXPORT const char* VCSManagerLastError() { return lastError.c_str(); }
