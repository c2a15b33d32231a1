/*
 * Keeps a user name and a password for each database, in values named by the database, a dash and
 * the profile's value name. Reading and writing must therefore use the same database text.
 * Passwords go through the registry's secret calls, names through plain strings.
 */
#include "addin/settings/TRegUser.h"

#include "addin/core/Globals.h"
#include "win/System.h"

namespace qrv {

RTL_DEFINE_CLASS(TRegUser, TReg)

std::string TRegUser::ReadUserName(const std::string& database) {
  // An empty result means that no name is stored for this database.
  return Registry().ReadString(database + "-" + QRVGlobals()->UserValueName, {});
}

void TRegUser::WriteUserName(const std::string& database, const std::string& name) {
  Registry().WriteString(database + "-" + QRVGlobals()->UserValueName, name);
}

std::string TRegUser::ReadPassword(const std::string& database) {
  return Registry().ReadSecret(database + "-" + QRVGlobals()->PasswordValueName);
}

void TRegUser::WritePassword(const std::string& database, const std::string& password) {
  Registry().WriteSecret(database + "-" + QRVGlobals()->PasswordValueName, password);
}

std::string TRegUser::GetWindowsUserName() { return win::GetUserName(); }

}  // namespace qrv
