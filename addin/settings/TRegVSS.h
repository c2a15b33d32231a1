#pragma once
// SourceSafe's own registry keys under HKEY_LOCAL_MACHINE: its current database, its folder (where
// SS.EXE and SSEXP.EXE live) and its list of databases.

#include <string>

#include "addin/settings/TReg.h"
#include "rtl/StringList.h"

namespace qrv {

class TRegVSS : public TReg {
  RTL_DECLARE_CLASS(TRegVSS)
 public:
  // The name of the listed database whose folder is SourceSafe's current one; empty when none is.
  virtual std::string GetCurrentDatabase();
  // Makes the named database the current one of the automation interface.
  virtual void SetCurrentDatabase(const std::string& name);
  // The folder of "SCCServerPath"; when that is missing or gone, the folder of the automation
  // server's library (written back as "SCCServerPath" where the registry allows it). Empty when
  // neither is found.
  virtual std::string GetSourceSafeFolder();
  virtual void SetSourceSafeFolder(const std::string& folder);
  // Creates SourceSafe's automation object and gives the folder of the loaded "SSAPI.DLL"; empty
  // when the object cannot be created.
  virtual std::string FindAutomationServerFolder();
  virtual void GetDatabaseNames(rtl::TStrings& list);
  // The named database's folder followed by "\SrcSafe.ini".
  virtual std::string GetDatabaseIni(const std::string& name);
  // Lists a database under its name, with the folder of its srcsafe.ini.
  virtual void AddDatabase(const std::string& name, const std::string& iniPath);
  virtual std::string GetSSExePath();

 protected:
  void PrepareRegistry(TQRVRegistry& registry) override;
};

}  // namespace qrv
