#pragma once
// The SourceSafe login remembered per database (key User): the user name and the password, under
// value names made of the database's srcsafe.ini path, "-" and "Name" or "Pass". Passwords are
// kept only in the Windows user's protected form.

#include <string>

#include "addin/settings/TReg.h"

namespace qrv {

class TRegUser : public TReg {
  RTL_DECLARE_CLASS(TRegUser)
 public:
  virtual std::string ReadUserName(const std::string& database);
  virtual void WriteUserName(const std::string& database, const std::string& name);
  virtual std::string ReadPassword(const std::string& database);
  virtual void WritePassword(const std::string& database, const std::string& password);
  // The user logged on to Windows; empty when the system gives none.
  virtual std::string GetWindowsUserName();
};

}  // namespace qrv
