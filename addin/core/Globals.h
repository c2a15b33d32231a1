#pragma once
// The product profile: names, registry keys and value names, file filters, time-outs, the current
// SourceSafe login and database, and the IDE's tool services. Every part of the add-in reads it
// through QRVGlobals(). Each host IDE's build has its own profile class (registered in place of
// TQRVGlobals by the library's start code) that changes the IDE-specific values.

#include <string>

#include "addin/core/Singleton.h"
#include "ota/ToolIntf.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TQRVGlobals : public TSingleton {
  QRV_DECLARE_SINGLETON(TQRVGlobals)
 public:
  // The profile, typed as the base (whatever variant is registered).
  static TQRVGlobals* Instance();

  std::string ProductName;        // "Quorvane": caption of every message box
  std::string Version;            // "1.4"
  std::string MenuCaption;        // "S&ourceSafe": the IDE menu and the editor's submenu
  std::string VCSName;            // "SourceSafe", inside messages
  std::string ExplorerExe;        // "SSEXP.EXE"
  std::string ExplorerCaption;    // "Visual SourceSafe Explorer": title prefix of a running one
  std::string IDEKey;             // "Delphi\3.0": last part of RegRoot
  std::string RegRoot;            // "Software\Brantmoor\Quorvane\" + IDEKey, under HKCU
  int TempNameRange = 0;          // 10000: exclusive bound of random numbers in temp names
  int InputIdleTimeout = 0;       // 5000 ms: started programs becoming idle
  int ProcessTimeout = 0;         // 8000 ms: command-line programs before they are terminated
  std::string FileFilter;         // filter of the add-in's file open dialogs
  std::string ProjectExtensions;  // ".dpr,.dpk": extensions that mark a project file
  std::string UserValueName;      // "Name": stored SourceSafe user name
  std::string PasswordValueName;  // "Pass": remembered (protected) password
  std::string SSDatabasesKey;     // SSKey + "\Databases"
  std::string SSKey;              // "Software\Microsoft\SourceSafe"
  // Value names of SourceSafe's and the add-in's registry values.
  std::string APICurrentDatabaseValueName;  // "API Current Database"
  std::string CurrentDatabaseValueName;     // "Current Database"
  std::string SCCServerPathValueName;       // "SCCServerPath"
  std::string DisableAssocValueName;        // "DisableAssoc"
  std::string SyncOnOpenValueName;          // "SyncOnOpen"
  std::string SyncOnCloseValueName;         // "SynOnClose" (sic: the stored name has no "c")
  std::string AsciiViewerValueName;         // "AsciiViewer"
  std::string DifferenceViewerValueName;    // "DifferenceViewer"
  std::string ProjectFileName;              // "vss.qrv": per-project settings file
  std::string SCPathVariable;               // "SCPATH"
  std::string SCDBVariable;                 // "SCDB"
  std::string LoginUser;                    // the current SourceSafe login, set by the login
  std::string LoginPassword;
  ssapi::ComPtr<ssapi::IVSSDatabase> Database;  // the open database; released by Finalize
  std::string WebSite;                          // the product's web site
  std::string Email;                            // the contact address (the About box)
  ota::TIToolServices* ToolServices = nullptr;  // the IDE's, set by QRVENTRY; not owned

 protected:
  TQRVGlobals() = default;
  // Assigns every value above and clears Database and ToolServices.
  void Initialize() override;
  // Releases Database.
  void Finalize() override;
  // RegRoot for the current IDEKey.
  void ComputeRegRoot();
};

// The Delphi 4 build's profile.
class TQRVD4Globals : public TQRVGlobals {
  QRV_DECLARE_SINGLETON(TQRVD4Globals)
 protected:
  TQRVD4Globals() = default;
  void Initialize() override;
};

// The C++Builder 4 build's profile.
class TQRVB4Globals : public TQRVGlobals {
  QRV_DECLARE_SINGLETON(TQRVB4Globals)
 protected:
  TQRVB4Globals() = default;
  void Initialize() override;
};

// The profile. Caches the instance on the first call; the cache is dropped when the registry is
// destroyed.
TQRVGlobals* QRVGlobals();

}  // namespace qrv
