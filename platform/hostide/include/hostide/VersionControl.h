#pragma once
// The IDE's version-control client: the loader library registered as "VcsManager" under the
// host's "Version Control" key, and the client it hands back.

#include <string>

#include "ota/VcsIntf.h"
#include "win/Module.h"

namespace hostide {

class TVersionControl {
 public:
  TVersionControl() = default;
  ~TVersionControl();
  TVersionControl(const TVersionControl&) = delete;
  TVersionControl& operator=(const TVersionControl&) = delete;

  // Reads "VcsManager" under versionControlKey (HKEY_CURRENT_USER), loads that library and asks
  // it for the client. False, with the reason in LastError(), when nothing is registered, the
  // library cannot be loaded or has no entry point, or it returned no client.
  bool Load(const std::string& versionControlKey, ota::TIToolServices* toolServices);
  // Releases the client; the add-in stays loaded, so that objects of its code still held by the
  // IDE's windows can go first.
  void ReleaseClient();
  // Releases the client and unloads the loader (which unloads the add-in).
  void Release();

  ota::TIVCSClient* Client() const { return client_; }
  const std::string& ManagerPath() const { return managerPath_; }
  const std::string& LastError() const { return lastError_; }

 private:
  win::HMODULE library_ = nullptr;
  ota::TIVCSClient* client_ = nullptr;
  std::string managerPath_;
  std::string lastError_;
};

// The loader library's exports: VCSManagerInit (ota::TVCSManagerInitProc); VCSManagerExit, which
// unloads the add-in after the IDE released the client; VCSManagerLastError, why Init gave nothing.
using TVCSManagerExitProc = void (*)();
inline constexpr const char* VCSManagerExitName = "VCSManagerExit";
using TVCSManagerLastErrorProc = const char* (*)();
inline constexpr const char* VCSManagerLastErrorName = "VCSManagerLastError";

}  // namespace hostide
