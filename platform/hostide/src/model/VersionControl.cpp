/*
 * Finds the version control manager's library through the registry, loads it and starts its client
 * with the IDE's tool services. Load returns false at the first step that fails and leaves the
 * reason in lastError_. Release undoes the steps in reverse order, and both a failed start and the
 * destructor go through it.
 */
#include "hostide/VersionControl.h"

#include "win/Registry.h"

namespace hostide {

TVersionControl::~TVersionControl() { Release(); }

bool TVersionControl::Load(const std::string& versionControlKey,
                           ota::TIToolServices* toolServices) {
  // A manager from an earlier Load is shut down first, so its client and library handle are not
  // lost.
  Release();
  lastError_.clear();
  {
    win::TRegistry reg(win::KEY_READ);
    reg.SetRootKey(win::HKEY_CURRENT_USER);
    if (reg.OpenKeyReadOnly("\\" + versionControlKey)) {
      // A value of another type than string is not read.
      if (reg.GetDataType("VcsManager") == win::rdString)
        managerPath_ = reg.ReadString("VcsManager");
      reg.CloseKey();
    }
  }
  if (managerPath_.empty()) {
    lastError_ = "No version control manager is registered";
    return false;
  }
  library_ = win::LoadLibrary(managerPath_);
  if (!library_) {
    lastError_ = "Cannot load the version control manager " + managerPath_ + ": " +
                 win::SysErrorMessage(win::GetLastError());
    return false;
  }
  auto init = reinterpret_cast<ota::TVCSManagerInitProc>(
      win::GetProcAddress(library_, ota::VCSManagerInitName));
  if (!init) {
    lastError_ = managerPath_ + " is no version control manager";
    Release();
    return false;
  }
  client_ = init(toolServices);
  if (!client_) {
    lastError_ = "The version control manager " + managerPath_ + " did not start";
    // The reason comes from a function inside the library, so it must be fetched before Release
    // unloads it. The export is optional.
    if (auto why = reinterpret_cast<TVCSManagerLastErrorProc>(
            win::GetProcAddress(library_, VCSManagerLastErrorName)))
      lastError_ += std::string(": ") + why();
    Release();
    return false;
  }
  return true;
}

void TVersionControl::ReleaseClient() {
  // The member is cleared before the call, so a repeated release finds null and does nothing.
  if (client_) std::exchange(client_, nullptr)->Release();
}

void TVersionControl::Release() {
  // The client's code lives in the library, so it must be gone before the exit function runs and
  // FreeLibrary unmaps that code.
  ReleaseClient();
  if (library_) {
    if (auto done = reinterpret_cast<TVCSManagerExitProc>(
            win::GetProcAddress(library_, VCSManagerExitName)))
      done();
    win::FreeLibrary(std::exchange(library_, nullptr));
  }
}

}  // namespace hostide
