#pragma once
// The SourceSafe login: which database, which user and which password. Login finds the password
// without asking where it can (the stored login, the last login of this run, SSUSER/SSPWD), asks
// with the login dialog where it must, keeps the database it opened as the profile's current one
// and hands user, password and database folder to SS.EXE through SSUSER, SSPWD and SSDIR. Making
// the automation object repairs a lost registration of SourceSafe's automation server.
//
// A short-lived object: make one, log in, free it. The database it gives belongs to the caller
// (a reference); the profile keeps its own reference to the current one.

#include <string>

#include "rtl/ClassInfo.h"
#include "ssapi/SourceSafe.h"
#include "ssapi/Unknown.h"

namespace qrv {

class TQRVLogin : public rtl::TObject {
  RTL_DECLARE_CLASS(TQRVLogin)
 public:
  TQRVLogin() = default;
  ~TQRVLogin() override = default;

  // The database of the srcsafe.ini at IniPath (SourceSafe's current database when empty),
  // logged in without a dialog when a known login works, else through the dialog. True with
  // Database set on success; false with Database empty when the user cancels. Other failures
  // (SourceSafe cannot be reached at all, a login that cannot be stored) raise.
  virtual bool Login(const std::string& IniPath, ssapi::ComPtr<ssapi::IVSSDatabase>& Database);
  // Always asks with the dialog (the Windows user name proposed, SourceSafe's current database
  // selected); stores name and password for the chosen database when the save box is ticked.
  // Leaves the profile's login and database alone.
  virtual bool LoginWithDialog(ssapi::ComPtr<ssapi::IVSSDatabase>& Database);
  // Login with the srcsafe.ini of the database listed under Name.
  virtual bool LoginByName(const std::string& Name, ssapi::ComPtr<ssapi::IVSSDatabase>& Database);

  // A new database object opened on IniPath as User; empty when Open fails, with its message kept
  // as LastError(). Failing to make the object at all raises (CreateDatabase).
  virtual ssapi::ComPtr<ssapi::IVSSDatabase> OpenDatabase(const std::string& IniPath,
                                                          const std::string& User,
                                                          const std::string& Password);
  // SourceSafe's automation object, repairing the server's registration once when it cannot be
  // made. Raises EQRVException with the connection error when the repair did not help.
  virtual ssapi::ComPtr<ssapi::IVSSDatabase> CreateDatabase();
  // Registers SSAPI.DLL from SourceSafe's folder silently; failing that, offers to look for it
  // with a file dialog and remembers its folder as SourceSafe's.
  virtual void RepairAutomationServer();
  // Loads the library at DllPath and calls its DllRegisterServer. False when it does not load or
  // has no such export; raises the system error when the registration reports a failure.
  virtual bool RegisterServer(const std::string& DllPath);

  // The message of the last failed Open, shown in the dialog's status line.
  const std::string& LastError() const { return lastError_; }

 private:
  std::string lastError_;
};

}  // namespace qrv
