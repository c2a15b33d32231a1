/*
 * Obtains an open SourceSafe database and publishes it as the current login. Login works through
 * its sources in order: the database already open, the stored user, the profile's last login, the
 * environment, and finally the dialog. Whichever succeeds passes through Adopt, which updates the
 * profile and the process environment. OpenDatabase turns a refused login into lastError_ so the
 * next source can be tried, while failure to create the automation object itself first leads to a
 * repair attempt and then ends the login with an exception. LoginWithDialog goes straight to the
 * dialog and leaves the current login as it was.
 */
#include "addin/sourcesafe/TQRVLogin.h"

#include <exception>
#include <memory>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegUser.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "addin/sourcesafe/TLoginFormManager.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "ssapi/Activation.h"
#include "vcl/Dialogs.h"
#include "win/Files.h"
#include "win/Module.h"

namespace qrv {

RTL_DEFINE_CLASS(TQRVLogin, rtl::TObject)

namespace {

constexpr const char* kUserVariable = "SSUSER";
constexpr const char* kPasswordVariable = "SSPWD";
constexpr const char* kDirVariable = "SSDIR";
// Starts with the separator because it is appended to a folder stored without one.
constexpr const char* kServerFile = "\\SSAPI.DLL";

// Makes a database the current login: the profile's, and the environment's for SS.EXE. A reused
// database keeps the password it was opened with when no password is known now.
void Adopt(const ssapi::ComPtr<ssapi::IVSSDatabase>& database, const std::string& user,
           const std::string& password, bool reused) {
  TQRVGlobals* globals = QRVGlobals();
  // An empty user name leaves the previous name in the profile and the environment.
  if (!user.empty()) {
    globals->LoginUser = user;
    SetEnvVar(kUserVariable, user);
  }
  // A freshly opened database publishes its password even when it is empty, so that a previous
  // login's password is not left paired with the new user.
  if (!password.empty() || !reused) {
    globals->LoginPassword = password;
    SetEnvVar(kPasswordVariable, password);
  }
  // The variable takes the folder of the ini file, not the file itself: for "C:\VSS\srcsafe.ini"
  // it is "C:\VSS".
  SetEnvVar(kDirVariable, rtl::ExtractFileDir(database->SrcSafeIni()));
  globals->Database = database;
}

void StoreLogin(const std::string& iniPath, const std::string& user, const std::string& password) {
  std::unique_ptr<TRegUser> users = QRVRegFactory()->CreateRegUser();
  users->WriteUserName(iniPath, user);
  users->WritePassword(iniPath, password);
}

}  // namespace

bool TQRVLogin::Login(const std::string& IniPath, ssapi::ComPtr<ssapi::IVSSDatabase>& Database) {
  // Cleared first, so a caller does not keep an earlier database when the login is cancelled or
  // raises.
  Database = nullptr;
  TQRVGlobals* globals = QRVGlobals();
  std::string iniPath = IniPath;
  if (iniPath.empty()) {
    std::unique_ptr<TRegVSS> vss = QRVRegFactory()->CreateRegVSS();
    iniPath = vss->GetDatabaseIni(vss->GetCurrentDatabase());
  }
  std::string user, password;
  {
    std::unique_ptr<TRegUser> users = QRVRegFactory()->CreateRegUser();
    user = users->ReadUserName(iniPath);
    password = users->ReadPassword(iniPath);
    // Without a stored name the Windows user name is tried, together with whatever password was
    // read.
    if (user.empty()) user = users->GetWindowsUserName();
  }

  ssapi::ComPtr<ssapi::IVSSDatabase> database = globals->Database;
  // Both the ini path and the user have to match, without regard to case; an unknown user matches
  // any. Otherwise the open database belongs to another login and a new one is opened.
  const bool reused = database && rtl::AnsiSameText(database->SrcSafeIni(), iniPath) &&
                      (user.empty() || rtl::AnsiSameText(database->UserName(), user));
  if (!reused) database = OpenDatabase(iniPath, user, password);
  if (!database) {
    // user and password are overwritten together at each attempt, so that the pair handed to Adopt
    // is the one that opened the database.
    user = globals->LoginUser;
    if (!user.empty()) {
      password = globals->LoginPassword;
      database = OpenDatabase(iniPath, user, password);
    }
  }
  if (!database) {
    user = GetEnvVar(kUserVariable);
    if (!user.empty()) {
      password = GetEnvVar(kPasswordVariable);
      database = OpenDatabase(iniPath, user, password);
    }
  }
  if (!database) {
    TLoginFormManager* dialog = LoginFormManager();
    // user now holds the SSUSER value, or is empty when there is none, and serves as the dialog's
    // suggestion. lastError_ comes from the latest failed attempt above.
    if (dialog->ShowLogin(user, iniPath, lastError_) != vcl::mrOk) return false;
    database = dialog->GetDatabase();
    if (!database) return false;
    user = dialog->GetUserName();
    password = dialog->GetPassword();
    // The user may have picked another database in the dialog, so the login is stored under the
    // path of the one actually opened.
    iniPath = database->SrcSafeIni();
    try {
      if (dialog->GetSavePassword()) StoreLogin(iniPath, user, password);
    } catch (...) {
      // The login itself worked: it stands, and the caller hears why it was not stored.
      Adopt(database, user, password, false);
      Database = database;
      throw;
    }
  }
  Adopt(database, user, password, reused);
  Database = database;
  return true;
}

// Does not call Adopt: the profile's database, its user and the environment stay unchanged, and
// the caller decides what to do with the result.
bool TQRVLogin::LoginWithDialog(ssapi::ComPtr<ssapi::IVSSDatabase>& Database) {
  Database = nullptr;
  std::unique_ptr<TRegVSS> vss = QRVRegFactory()->CreateRegVSS();
  std::unique_ptr<TRegUser> users = QRVRegFactory()->CreateRegUser();
  TLoginFormManager* dialog = LoginFormManager();
  if (dialog->ShowLogin(users->GetWindowsUserName(), vss->GetDatabaseIni(vss->GetCurrentDatabase()),
                        lastError_) != vcl::mrOk)
    return false;
  ssapi::ComPtr<ssapi::IVSSDatabase> database = dialog->GetDatabase();
  if (!database) return false;
  // Handed over before storing, so the caller has the open database even if StoreLogin raises.
  Database = database;
  if (dialog->GetSavePassword())
    StoreLogin(database->SrcSafeIni(), dialog->GetUserName(), dialog->GetPassword());
  return true;
}

bool TQRVLogin::LoginByName(const std::string& Name, ssapi::ComPtr<ssapi::IVSSDatabase>& Database) {
  // If the name yields an empty ini path, Login falls back to the current database.
  return Login(QRVRegFactory()->CreateRegVSS()->GetDatabaseIni(Name), Database);
}

ssapi::ComPtr<ssapi::IVSSDatabase> TQRVLogin::OpenDatabase(const std::string& IniPath,
                                                           const std::string& User,
                                                           const std::string& Password) {
  // Stands outside the try on purpose of the flow: an exception from here leaves Login at once,
  // since other credentials cannot help when the automation object cannot be made.
  ssapi::ComPtr<ssapi::IVSSDatabase> database = CreateDatabase();
  try {
    database->Open(IniPath, User, Password);
    return database;
  } catch (const rtl::Exception& e) {
    lastError_ = e.Message();
  } catch (const std::exception& e) {
    lastError_ = e.what();
  }
  return {};
}

ssapi::ComPtr<ssapi::IVSSDatabase> TQRVLogin::CreateDatabase() {
  try {
    return ssapi::CreateVSSDatabase();
  } catch (const std::exception&) {
    // Not registered, or its registration names a library that is gone: repaired below.
  }
  // Returns normally whether or not anything was repaired; the second creation attempt below is
  // the real test.
  RepairAutomationServer();
  try {
    return ssapi::CreateVSSDatabase();
  } catch (const ssapi::EOleSysError& e) {
    const TQRVGlobals* globals = QRVGlobals();
    std::string text = globals->ProductName;
    text += " could not connect to ";
    text += globals->VCSName;
    text += ", Please check your installation.";
    text += "\r";
    text += "The error message was: ";
    text += e.Message();
    throw EQRVException(text);
  }
}

// Tries the configured SourceSafe folder silently first and asks the user only if that does not
// register the server. Declining or cancelling simply returns, and CreateDatabase then reports the
// failure.
void TQRVLogin::RepairAutomationServer() {
  const TQRVGlobals* globals = QRVGlobals();
  std::unique_ptr<TRegVSS> vss = QRVRegFactory()->CreateRegVSS();
  const std::string folder = vss->GetSourceSafeFolder();
  if (!folder.empty()) {
    const std::string candidate = folder + kServerFile;
    if (win::FileExists(candidate) && RegisterServer(candidate)) return;
  }

  std::string question = globals->ProductName;
  question += " could not connect to ";
  question += globals->VCSName;
  question += ",";
  question += "\r";
  question += "Would you like to try and fix this?";
  if (ShowMessageBox(question, vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) return;

  std::string info =
      "Please enter the path to the 'ssapi.dll' file.\rThe file should reside in your ";
  info += globals->VCSName;
  info += " directory";
  ShowMessageBox(info, vcl::MB_OK | vcl::MB_ICONINFORMATION);

  vcl::TOpenDialog dialog;
  dialog.SetDefaultExt(".dll");
  dialog.SetFileName("SSAPI.DLL");
  dialog.SetFilter("SSApi File (SSApi.dll)|SSAPI.DLL|Any File (*.*)|*.*");
  dialog.SetFilterIndex(1);
  if (!dialog.Execute() || !RegisterServer(dialog.FileName())) return;
  // Stored after registration succeeded, so a wrong choice does not replace the configured folder.
  vss->SetSourceSafeFolder(rtl::ExtractFileDir(dialog.FileName()));
  std::string done = globals->ProductName;
  done += " can now connect to ";
  done += globals->VCSName;
  done += ", and will continue normal operation";
  ShowMessageBox(done, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// Returns false when the library cannot be loaded or lacks the entry point. A failure reported by
// the registration call itself is raised through OleCheck instead.
bool TQRVLogin::RegisterServer(const std::string& DllPath) {
  win::HMODULE library = win::LoadLibrary(DllPath);
  if (!library) return false;
  // Unloads the library on every way out, including an exception from OleCheck. The function
  // pointer below is valid only while this object lives.
  struct TFreeLibrary {
    win::HMODULE library;
    ~TFreeLibrary() { win::FreeLibrary(library); }
  } freeLibrary{library};
  auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
      win::GetProcAddress(library, "DllRegisterServer"));
  if (!registerServer) return false;
  ssapi::OleCheck(registerServer());
  return true;
}

}  // namespace qrv
