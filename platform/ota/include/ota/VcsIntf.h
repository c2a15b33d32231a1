#pragma once
// The version-control client an add-in gives the IDE, and the entry point through which the IDE's
// version-control loader obtains it.

#include <cstdint>
#include <string>

#include "ota/ToolIntf.h"
#include "ota/VirtIntf.h"

namespace ota {

// Verb state flags.
inline constexpr uint16_t vsEnabled = 0x01;
inline constexpr uint16_t vsChecked = 0x02;

class TIVCSClient : public TInterface {
 public:
  virtual std::string GetIDString() = 0;
  virtual void ExecuteVerb(int index) = 0;
  // The caption of the IDE's version-control menu; empty: the IDE makes no menu.
  virtual std::string GetMenuName() = 0;
  virtual std::string GetVerb(int index) = 0;
  // Asked whenever a menu of the IDE's menu bar opens and after every IDE command.
  virtual int GetVerbCount() = 0;
  virtual uint16_t GetVerbState(int index) = 0;
  // The IDE's current project changed (opened, switched or closed).
  virtual void ProjectChange() = 0;
};

// The add-in library's exported entry point, called once by the loader with the IDE's tool
// services; it returns the client (with one reference, which the IDE releases at shutdown) or
// nullptr when the add-in could not start.
using TQRVEntryProc = TIVCSClient* (*)(TIToolServices* toolServices);
inline constexpr const char* QRVEntryName = "QRVENTRY";

// The loader library's exported entry point: the IDE calls it with its tool services and keeps the
// client it returns (or runs without version control on nullptr).
using TVCSManagerInitProc = TIVCSClient* (*)(TIToolServices* toolServices);
inline constexpr const char* VCSManagerInitName = "VCSManagerInit";

}  // namespace ota

// How an add-in declares its entry point:
//   extern "C" QRV_EXPORT ota::TIVCSClient* QRVENTRY(ota::TIToolServices* toolServices);
#define QRV_EXPORT __attribute__((visibility("default")))
