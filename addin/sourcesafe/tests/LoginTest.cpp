// The login end to end: each test in a fresh Windows environment with SourceSafe installed and its
// default database, real registry hives, the automation server loaded from the environment, and
// the login dialog answered by the robot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/settings/TQRVRegFactory.h"
#include "addin/settings/TRegUser.h"
#include "addin/settings/TRegVSS.h"
#include "addin/sourcesafe/TFrmLogin.h"
#include "addin/sourcesafe/TLoginFormManager.h"
#include "addin/sourcesafe/TQRVLogin.h"
#include "rtl/Strings.h"
#include "ssapi/Activation.h"
#include "vcl/RobotGTest.h"
#include "win/EnvironmentVariables.h"
#include "win/Files.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "winenv/Locations.h"
#include "winenv/testing/TestEnvironment.h"

namespace qrv {
namespace {

using ssapi::ComPtr;
using ssapi::IVSSDatabase;
using vcl::FindIn;

// The tests run TQRVLogin and its dialog against a SourceSafe installation of their own and check
// the outcome in the returned database, QRVGlobals, the process environment and the registry.
// LoginTest clears the variables listed here before each test and puts them back afterwards,
// because they belong to the whole process. Derived fixtures pass another layout to its
// constructor: a second database, an unregistered server, or a login kept by the environment.
// Replies are queued on a robot before the login call that shows the dialogs, so the lambdas run
// inside that call.
constexpr const char* kVariables[] = {"SSUSER", "SSPWD", "SSDIR", "QRV_USERNAME"};

// With registerServer false the automation server starts out unregistered, the state the repair
// tests need; demo adds a second database in which the user has another password.
winenv::TLayoutOptions Layout(bool registerServer = true, bool demo = false) {
  winenv::TLayoutOptions options = winenv::TestEnvironment::DefaultOptions();
  options.host.clear();
  options.registerServer = registerServer;
  options.demo = demo;
  return options;
}

class LoginTest : public ::testing::Test {
 protected:
  // The environment is built here, before SetUp, which already needs its user name. Derived
  // fixtures hand in their own options.
  explicit LoginTest(const winenv::TLayoutOptions& options = Layout()) : env_(options) {}

  void SetUp() override {
    for (const char* name : kVariables) {
      // An empty optional records that the variable was not set, so TearDown can remove it again
      // instead of leaving it as an empty string.
      saved_[name] = win::GetEnvironmentVariable(name);
      win::SetEnvironmentVariable(name, std::nullopt);
    }
    // This must follow the loop, which has just removed the same variable. It makes the
    // environment's user the Windows user that the login sees.
    win::SetEnvironmentVariable("QRV_USERNAME", env_.User());
    // Singletons left by an earlier test, such as the login dialog, are dropped so that they are
    // made anew in this environment.
    DestroySingletonRegistry();
  }

  void TearDown() override {
    // The singletons go first, so that a database object one of them still holds does not keep its
    // library in use when the unused ones are freed.
    DestroySingletonRegistry();
    ssapi::FreeUnusedLibraries();
    for (const auto& [name, value] : saved_) win::SetEnvironmentVariable(name, value);
  }

  std::string Ini() const { return env_.CurrentDatabaseIni(); }
  std::string Password(const std::string& database = winenv::kCommonDatabaseName) const {
    return env_.Password(database, env_.User());
  }
  // The marker tells a missing variable from an empty one: a login with an empty password leaves
  // SSPWD as "", while a cancelled login leaves SSUSER at "<unset>".
  static std::string Env(const char* name) {
    return win::GetEnvironmentVariable(name).value_or("<unset>");
  }
  // Writes through the add-in's own registry classes, so the entry has the form the login reads.
  // User and password are both filed under the ini path, so each database has its own login.
  static void StoreLogin(const std::string& ini, const std::string& user,
                         const std::string& password) {
    std::unique_ptr<TRegUser> users = QRVRegFactory()->CreateRegUser();
    users->WriteUserName(ini, user);
    users->WritePassword(ini, password);
  }
  static std::string StoredUser(const std::string& ini) {
    return QRVRegFactory()->CreateRegUser()->ReadUserName(ini);
  }
  static std::string StoredPassword(const std::string& ini) {
    return QRVRegFactory()->CreateRegUser()->ReadPassword(ini);
  }
  // Reads the machine-wide SourceSafe key directly. The two markers differ so that a failed
  // comparison shows whether the key or just the value was absent.
  static std::string MachineValue(const std::string& name) {
    win::TRegistry registry(win::KEY_READ);
    registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(std::string("\\") + winenv::kSourceSafeKey)) return "<no key>";
    return registry.ValueExists(name) ? registry.ReadString(name) : "<missing>";
  }
  // Gives the file behind a registry hive. Tests search its raw text, or take away its write
  // permission to make registry writes fail.
  std::filesystem::path Hive(const char* file) const { return env_.Prefix() / "registry" / file; }

  // Fills the dialog and presses OK.
  static void LogIn(vcl::TCustomForm& form, const std::string& user, const std::string& password) {
    // Setting the text replaces whatever the dialog proposed, so LogIn can be called several times
    // on the same open form.
    FindIn<vcl::TEdit>(form, "edUser")->SetText(user);
    FindIn<vcl::TEdit>(form, "edPassword")->SetText(password);
    vcl::Click(form, "btnOK");
  }
  static std::string Status(vcl::TCustomForm& form) {
    return FindIn<vcl::TStatusBar>(form, "sbarLoginStatus")->SimpleText();
  }

  winenv::TestEnvironment env_;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LoginTest, AStoredLoginThatWorksOpensWithoutADialogAndSetsTheLoginEverywhere) {
  StoreLogin(Ini(), env_.User(), Password());
  vcl::TTestRobot robot;  // no dialog expected
  ComPtr<IVSSDatabase> database;
  // The empty ini stands for the current database, which is the one the login was stored for, as
  // the SrcSafeIni check below confirms.
  ASSERT_TRUE(TQRVLogin().Login("", database));
  ASSERT_TRUE(database);
  EXPECT_TRUE(rtl::AnsiSameText(database->SrcSafeIni(), Ini()));
  EXPECT_TRUE(rtl::AnsiSameText(database->UserName(), env_.User()));
  EXPECT_EQ(QRVGlobals()->Database.get(), database.get());
  EXPECT_EQ(QRVGlobals()->LoginUser, env_.User());
  EXPECT_EQ(QRVGlobals()->LoginPassword, Password());
  EXPECT_EQ(Env("SSUSER"), env_.User());
  EXPECT_EQ(Env("SSPWD"), Password());
  // SSDIR receives the folder of the database, not the path of its srcsafe.ini.
  EXPECT_TRUE(rtl::AnsiSameText(Env("SSDIR"), winenv::kCommonDatabaseFolder));
  // The password is kept sealed: the hive file never holds it in clear.
  EXPECT_EQ(StoredPassword(Ini()), Password());
  std::ifstream hive(Hive("HKEY_CURRENT_USER.reg"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(hive)), std::istreambuf_iterator<char>());
  // Finding the user name shows that the login has reached the file. Without this check, the
  // absence of the password on the next line would prove nothing.
  EXPECT_NE(text.find(env_.User()), std::string::npos);
  EXPECT_EQ(text.find(Password()), std::string::npos);

  // SS.EXE started now logs in with what the login put into the environment.
  auto whoami = win::TProcess::Create(win::BuildCommandLine({env_.SSExe(), "Whoami"}));
  ASSERT_NE(whoami, nullptr);
  ASSERT_EQ(whoami->Wait(60000), win::WAIT_OBJECT_0);
  EXPECT_EQ(whoami->ExitCode(), 0u);
}

TEST_F(LoginTest, WithoutStoredLoginOrVariablesTheWindowsUserWithAnEmptyPasswordComesFirst) {
  {
    // The inner block releases the administrator's connection before the login under test begins.
    auto admin = ssapi::CreateVSSDatabase();
    admin->Open(Ini(), "Admin", env_.Password(winenv::kCommonDatabaseName, "Admin"));
    // AddUser belongs to the second version of the database interface, so the object is asked for
    // it and the answer checked before use.
    auto admin2 = admin.As<ssapi::IVSSDatabase2>();
    ASSERT_TRUE(admin2);
    admin2->AddUser("carol", "");
  }
  // Replaces the name from SetUp. With no stored login and SSUSER unset, this name and an empty
  // password are tried, and the account just added accepts them.
  win::SetEnvironmentVariable("QRV_USERNAME", std::string("carol"));
  vcl::TTestRobot robot;
  ComPtr<IVSSDatabase> database;
  ASSERT_TRUE(TQRVLogin().Login(Ini(), database));
  EXPECT_EQ(database->UserName(), "carol");
  EXPECT_EQ(Env("SSUSER"), "carol");
  EXPECT_EQ(Env("SSPWD"), "");
}

// Two databases in which the user has different passwords ("Common" and the demo's).
class TwoDatabasesLoginTest : public LoginTest {
 protected:
  TwoDatabasesLoginTest() : LoginTest(Layout(true, true)) {}
};

TEST_F(TwoDatabasesLoginTest, AFailedFirstAttemptAsksWithAnEmptyUserAndALaterDialogProposesSSUSER) {
  winenv::TestEnvironment& env = env_;
  const std::string commonIni =
      std::string(winenv::kCommonDatabaseFolder) + "\\" + winenv::kSrcSafeIniName;
  const std::string demoIni =
      std::string(winenv::kDemoDatabaseFolder) + "\\" + winenv::kSrcSafeIniName;
  const std::string commonPassword = env.Password(winenv::kCommonDatabaseName, env.User());
  const std::string demoPassword = env.Password(winenv::kDemoDatabaseName, env.User());
  // The second half depends on this: with equal passwords the first login's password would open
  // the demo database and no dialog would appear.
  ASSERT_NE(commonPassword, demoPassword);

  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmLogin", [&](vcl::TCustomForm& form) {
    EXPECT_EQ(FindIn<vcl::TEdit>(form, "edUser")->Text(), "");
    EXPECT_EQ(form.ActiveControl(), FindIn<vcl::TEdit>(form, "edUser"));
    EXPECT_NE(Status(form), "");  // why the Windows user's attempt failed
    EXPECT_EQ(FindIn<vcl::TComboBox>(form, "cboxDataBases")->Text(), winenv::kCommonDatabaseName);
    // The reply uses the Common password, so this one form is enough and Login returns true after
    // it.
    LogIn(form, env.User(), commonPassword);
  });
  ComPtr<IVSSDatabase> database;
  ASSERT_TRUE(TQRVLogin().Login(commonIni, database));
  EXPECT_EQ(Env("SSUSER"), env.User());
  EXPECT_EQ(StoredUser(commonIni), env.User());  // the save box was ticked
  EXPECT_EQ(StoredPassword(commonIni), commonPassword);

  // Neither the last login's nor SSUSER's password opens the other database: the dialog
  // proposes SSUSER's name and waits for the password.
  robot.ExpectForm("TFrmLogin", [&](vcl::TCustomForm& form) {
    EXPECT_EQ(FindIn<vcl::TEdit>(form, "edUser")->Text(), env.User());
    EXPECT_EQ(form.ActiveControl(), FindIn<vcl::TEdit>(form, "edPassword"));
    EXPECT_EQ(FindIn<vcl::TComboBox>(form, "cboxDataBases")->Text(), winenv::kDemoDatabaseName);
    LogIn(form, env.User(), demoPassword);
  });
  // The variable still holds the Common database from the first login and must hold the demo
  // database afterwards.
  ASSERT_TRUE(TQRVLogin().Login(demoIni, database));
  EXPECT_TRUE(rtl::AnsiSameText(database->SrcSafeIni(), demoIni));
  EXPECT_EQ(QRVGlobals()->Database.get(), database.get());
  EXPECT_EQ(Env("SSPWD"), demoPassword);
  EXPECT_TRUE(rtl::AnsiSameText(Env("SSDIR"), winenv::kDemoDatabaseFolder));
}

TEST_F(LoginTest, TheOpenDatabaseIsReusedForTheSameIniInAnyCaseAndTheSameUserOnly) {
  StoreLogin(Ini(), env_.User(), Password());
  vcl::TTestRobot robot;
  ComPtr<IVSSDatabase> first, again, other;
  ASSERT_TRUE(TQRVLogin().Login(Ini(), first));
  // Windows paths ignore case, so the upper-case ini names the same database. Equal pointers show
  // that the open object was handed out again.
  ASSERT_TRUE(TQRVLogin().Login(rtl::AnsiUpperCase(Ini()), again));
  EXPECT_EQ(again.get(), first.get());

  const std::string adminPassword = env_.Password(winenv::kCommonDatabaseName, "Admin");
  // Overwrites the login stored for the same ini. The wanted user is now Admin while the open
  // database belongs to another user, so it may not be reused.
  StoreLogin(Ini(), "Admin", adminPassword);
  ASSERT_TRUE(TQRVLogin().Login(Ini(), other));
  // Since first still holds its object, the new one cannot have been given the same address, and
  // different pointers do mean different objects.
  EXPECT_NE(other.get(), first.get());
  EXPECT_EQ(other->UserName(), "Admin");
  EXPECT_EQ(QRVGlobals()->Database.get(), other.get());
  EXPECT_EQ(Env("SSPWD"), adminPassword);
}

TEST_F(LoginTest, OkKeepsTheDialogOpenWithTheReasonUntilALoginWorks) {
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmLogin", [&](vcl::TCustomForm& form) {
    auto* login = dynamic_cast<TFrmLogin*>(&form);
    // A failed ASSERT leaves only this lambda, not the whole test.
    ASSERT_NE(login, nullptr);
    // Sixty characters are refused with a message of their own, and the form stays open because
    // ModalResult remains mrNone.
    LogIn(form, env_.User(), std::string(60, 'x'));
    EXPECT_EQ(Status(form), "Password too long");
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);

    LogIn(form, env_.User(), "wrong");
    // The status must have changed: the text of the first failure may not linger when the next
    // attempt fails for another reason.
    EXPECT_NE(Status(form), "Password too long");
    EXPECT_NE(Status(form), "");
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);

    // "API Current Database" cannot be written: the opened database is dropped again.
    std::filesystem::permissions(Hive("HKEY_LOCAL_MACHINE.reg"),
                                 std::filesystem::perms::owner_read);
    // Name and password are right this time, so the failure comes from the registry write alone.
    // The form must still stay open and give its reason.
    LogIn(form, env_.User(), Password());
    EXPECT_NE(Status(form), "");
    EXPECT_EQ(form.ModalResult(), vcl::mrNone);
    EXPECT_FALSE(login->Database);
    // Write access has to return before the last attempt, which then succeeds, closes the form and
    // lets Login return true.
    std::filesystem::permissions(Hive("HKEY_LOCAL_MACHINE.reg"), std::filesystem::perms::owner_all);

    LogIn(form, env_.User(), Password());
  });
  ComPtr<IVSSDatabase> database;
  ASSERT_TRUE(TQRVLogin().Login(Ini(), database));
  // Like SSDIR, this value holds the database's folder without the ini file name.
  EXPECT_TRUE(
      rtl::AnsiSameText(MachineValue("API Current Database"), winenv::kCommonDatabaseFolder));
}

TEST_F(LoginTest, ASecondRequestWhileTheDialogShowsIsCancelledAtOnce) {
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmLogin", [&](vcl::TCustomForm& form) {
    ComPtr<IVSSDatabase> nested;
    // This runs while the outer Login is still waiting for its dialog. No second form is scripted,
    // so the nested call must return false without showing one.
    EXPECT_FALSE(TQRVLogin().Login(Ini(), nested));
    EXPECT_FALSE(nested);
    vcl::Click(form, "btnCancel");
  });
  ComPtr<IVSSDatabase> database;
  EXPECT_FALSE(TQRVLogin().Login(Ini(), database));
  EXPECT_FALSE(database);
  EXPECT_FALSE(QRVGlobals()->Database);
  // A cancelled login leaves the environment as it was, with no user name set.
  EXPECT_EQ(Env("SSUSER"), "<unset>");
}

TEST_F(LoginTest, ABrowsedUnknownDatabaseJoinsTheListUnderTheTypedNameAndBecomesCurrent) {
  // A second database that SourceSafe's list does not know.
  const std::string folder = "C:\\VSS\\Other";
  // The last argument becomes Admin's password in the new database; the dialog reply below logs in
  // with it.
  auto mkss = win::TProcess::Create(win::BuildCommandLine({env_.SSExe(), "MkSS", folder, "pw"}));
  ASSERT_NE(mkss, nullptr);
  ASSERT_EQ(mkss->Wait(60000), win::WAIT_OBJECT_0);
  ASSERT_EQ(mkss->ExitCode(), 0u);
  const std::string ini = folder + "\\srcsafe.ini";
  // Noted before browsing, because a file dialog can change the current directory of the process.
  // The check after the login expects it unchanged.
  const std::string currentDir = win::GetCurrentDir();

  vcl::TTestRobot robot;
  robot
      .ExpectForm("TFrmLogin",
                  [&](vcl::TCustomForm& form) {
                    // The click returns only after the file dialog and the name query have been
                    // answered by the two replies queued behind this one. The checks that follow
                    // therefore see the finished list entry.
                    vcl::Click(form, "ButtonBrowse");
                    auto* list = FindIn<vcl::TComboBox>(form, "cboxDataBases");
                    EXPECT_EQ(list->Text(), "Side project");
                    EXPECT_EQ(form.ActiveControl(), FindIn<vcl::TEdit>(form, "edUser"));
                    LogIn(form, "Admin", "pw");
                  })
      .ExpectForm("TFileDialogForm",
                  [&](vcl::TCustomForm& dialog) {
                    FindIn<vcl::TEdit>(dialog, "FileNameEdit")->SetText(ini);
                    vcl::Click(dialog, "OK");
                  })
      .ExpectMessage("Please enter a name for the new database", [](vcl::TCustomForm& query) {
        auto* edit = FindIn<vcl::TEdit>(query, "Edit");
        EXPECT_EQ(edit->Text(), "Other");  // the folder that holds the file
        // The typed name replaces the proposed "Other", so the list and the current database must
        // both show "Side project".
        edit->SetText("Side project");
        vcl::Click(query, "OK");
      });
  ComPtr<IVSSDatabase> database;
  ASSERT_TRUE(TQRVLogin().LoginWithDialog(database));
  EXPECT_TRUE(rtl::AnsiSameText(database->SrcSafeIni(), ini));
  EXPECT_EQ(win::GetCurrentDir(), currentDir);
  std::unique_ptr<TRegVSS> vss = QRVRegFactory()->CreateRegVSS();
  EXPECT_TRUE(rtl::AnsiSameText(vss->GetDatabaseIni("Side project"), ini));
  EXPECT_EQ(vss->GetCurrentDatabase(), "Side project");
  // LoginWithDialog stores the ticked login but leaves the current login alone.
  EXPECT_EQ(StoredUser(database->SrcSafeIni()), "Admin");
  EXPECT_FALSE(QRVGlobals()->Database);
  EXPECT_EQ(QRVGlobals()->LoginUser, "");
  EXPECT_EQ(Env("SSUSER"), "<unset>");
}

TEST_F(LoginTest, AnUntickedSaveBoxStoresNothingAndIsRememberedForTheNextDialog) {
  vcl::TTestRobot robot;
  robot.ExpectForm("TFrmLogin", [&](vcl::TCustomForm& form) {
    auto* save = FindIn<vcl::TCheckBox>(form, "chkbSavePassword");
    EXPECT_TRUE(save->Checked());  // the default
    save->SetChecked(false);
    LogIn(form, env_.User(), Password());
  });
  ComPtr<IVSSDatabase> database;
  ASSERT_TRUE(TQRVLogin().LoginWithDialog(database));
  // Reading a login that was never stored gives an empty string, for the user as for the password.
  EXPECT_EQ(StoredUser(Ini()), "");
  EXPECT_EQ(StoredPassword(Ini()), "");

  DestroySingletonRegistry();  // a new run of the IDE: the dialog is made again
  robot.ExpectForm("TFrmLogin", [&](vcl::TCustomForm& form) {
    // The first run's dialog no longer exists, so the unticked state must come from what that run
    // stored.
    EXPECT_FALSE(FindIn<vcl::TCheckBox>(form, "chkbSavePassword")->Checked());
    // With SSUSER unset, LoginWithDialog proposes this name, whereas the dialog that Login shows
    // after its failed first attempt starts with an empty user field.
    EXPECT_EQ(FindIn<vcl::TEdit>(form, "edUser")->Text(), env_.User());  // the Windows user
    vcl::Click(form, "btnCancel");
  });
  EXPECT_FALSE(TQRVLogin().LoginWithDialog(database));
}

TEST_F(LoginTest, PrepareSelectsTheRequestedDatabaseElseTheCurrentElseTheFirst) {
  std::unique_ptr<TRegVSS> vss = QRVRegFactory()->CreateRegVSS();
  // A list entry is enough for selecting: no database has to exist at that path.
  vss->AddDatabase("Archive", "C:\\VSS\\Archive\\srcsafe.ini");
  // The form is prepared and inspected without being shown, so no robot is needed.
  TFrmLogin& form = *LoginFormManager()->Form();
  struct Case {
    const char* requested;
    const char* selected;
  };
  // The first path matches a listed one despite its different case. The second is not in the list
  // and the third is empty; both fall back to the current database.
  const Case cases[] = {
      {"c:\\vss\\ARCHIVE\\SrcSafe.ini", "Archive"},
      {"C:\\Elsewhere\\srcsafe.ini", winenv::kCommonDatabaseName},
      {"", winenv::kCommonDatabaseName},
  };
  for (const Case& c : cases) {
    form.Prepare("", c.requested);
    EXPECT_EQ(form.cboxDataBases->Text(), c.selected) << c.requested;
    EXPECT_TRUE(rtl::AnsiSameText(form.SelectedIni, vss->GetDatabaseIni(c.selected)));
  }
  // Without a current database: the first listed one.
  {
    win::TRegistry registry;
    registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
    // False means that the key is not created if absent, so a wrong key name fails here instead of
    // leaving the values in place unnoticed.
    ASSERT_TRUE(registry.OpenKey(std::string("\\") + winenv::kSourceSafeKey, false));
    registry.DeleteValue("API Current Database");
    // Both values are removed, so that neither can name a current database and the first list
    // entry remains as the choice.
    registry.DeleteValue("Current Database");
  }
  form.Prepare("someone", "");
  EXPECT_EQ(form.cboxDataBases->ItemIndex(), 0);
  EXPECT_EQ(form.edUser->Text(), "someone");
  EXPECT_EQ(form.edPassword->Text(), "");
  // The user name is already given, so the password is what is left to type. With an empty name
  // the focus goes to edUser instead, as other tests here show.
  EXPECT_EQ(form.ActiveControl(), form.edPassword);
}

TEST(LoginPath, LongPathsLoseLeadingFoldersFirstAndKeepTheFileName) {
  vcl::TBitmap bitmap;
  vcl::TCanvas& canvas = *bitmap.Canvas();
  const std::string path = "C:\\Program Files\\Visual SourceSafe\\Databases\\Common\\srcsafe.ini";
  // All limits are measured on the same canvas, so the test does not depend on a font's widths. A
  // path exactly as wide as the limit still fits and is not shortened.
  EXPECT_EQ(MinimizePath(path, canvas, canvas.TextWidth(path)), path);
  const std::string common = "C:\\...\\Common\\srcsafe.ini";
  // The room is exactly that of the expected text: Program Files, Visual SourceSafe and Databases
  // give way to the dots, while Common still fits.
  EXPECT_EQ(MinimizePath(path, canvas, canvas.TextWidth(common)), common);
  // Here there is room for "C:\..." alone. The file name is kept even so, and the result is wider
  // than the limit.
  EXPECT_EQ(MinimizePath(path, canvas, canvas.TextWidth("C:\\...")), "C:\\...\\srcsafe.ini");
}

// ---- The repair of the automation server's registration ---------------------------------------

class RepairTest : public LoginTest {
 protected:
  RepairTest() : LoginTest(Layout(false)) {}
  // The carriage return is the line break inside the message, and the robot's expected text must
  // contain it too.
  std::string Question() const {
    return "Quorvane could not connect to SourceSafe,\rWould you like to try and fix this?";
  }
};

TEST_F(RepairTest, TheServerInSourceSafesFolderIsRegisteredSilently) {
  // Confirms the starting state. Were the server already registered, the login below would succeed
  // without any repair.
  EXPECT_THROW(ssapi::CreateVSSDatabase(), ssapi::EOleSysError);  // not registered
  StoreLogin(Ini(), env_.User(), Password());
  vcl::TTestRobot robot;  // no question
  ComPtr<IVSSDatabase> database;
  ASSERT_TRUE(TQRVLogin().Login("", database));
  EXPECT_TRUE(rtl::AnsiSameText(database->UserName(), env_.User()));
}

TEST_F(RepairTest, WithoutTheServerThereTheUserPointsToItAndItsFolderIsRemembered) {
  const std::string moved = "C:\\Backup\\VSS\\SSAPI.DLL";
  ASSERT_TRUE(win::ForceDirectories("C:\\Backup\\VSS"));
  // The server is moved and not deleted: SourceSafe's own folder no longer has it, yet there is a
  // real file for the user to choose.
  std::filesystem::rename(env_.HostPath(env_.SSAPI()), env_.HostPath(moved));
  StoreLogin(Ini(), env_.User(), Password());

  vcl::TTestRobot robot;
  // The replies follow the order of the repair: consent, instructions, file dialog, success
  // message. No login form is expected after them, because the stored login then opens the
  // database.
  robot.ExpectMessage(Question(), vcl::mrYes)
      .ExpectMessage(
          "Please enter the path to the 'ssapi.dll' file.\rThe file should reside in "
          "your SourceSafe directory",
          vcl::mrOk)
      .ExpectForm("TFileDialogForm",
                  [&](vcl::TCustomForm& dialog) {
                    EXPECT_EQ(FindIn<vcl::TEdit>(dialog, "FileNameEdit")->Text(), "SSAPI.DLL");
                    FindIn<vcl::TEdit>(dialog, "FileNameEdit")->SetText(moved);
                    vcl::Click(dialog, "OK");
                  })
      .ExpectMessage("Quorvane can now connect to SourceSafe, and will continue normal operation",
                     vcl::mrOk);
  ComPtr<IVSSDatabase> database;
  ASSERT_TRUE(TQRVLogin().Login("", database));
  // The stored path is built from the chosen file's folder: C:\Backup\VSS\SSAPI.DLL gives
  // C:\Backup\VSS\SSSCC.DLL. Only SSAPI.DLL was moved there.
  EXPECT_TRUE(rtl::AnsiSameText(MachineValue("SCCServerPath"), "C:\\Backup\\VSS\\SSSCC.DLL"));
}

TEST_F(RepairTest, DecliningEndsTheLoginWithTheConnectionError) {
  // With the server gone from its folder, the silent repair cannot work and the question has to
  // come.
  std::filesystem::remove(env_.HostPath(env_.SSAPI()));
  vcl::TTestRobot robot;
  robot.ExpectMessage(Question(), vcl::mrNo);
  ComPtr<IVSSDatabase> database;
  try {
    TQRVLogin().Login("", database);
    // Reached only if Login returns at all: declining must end in an exception, not in a plain
    // false.
    ADD_FAILURE() << "the login went on";
  } catch (const EQRVException& e) {
    // The text ends with the system's message for a class that is not registered, so the user sees
    // why the connection itself failed.
    EXPECT_EQ(e.Message(),
              "Quorvane could not connect to SourceSafe, Please check your installation.\r"
              "The error message was: " +
                  ssapi::OleSysErrorMessage(ssapi::REGDB_E_CLASSNOTREG));
  }
  EXPECT_FALSE(database);
}

TEST_F(RepairTest, RegisterServerTellsLibrariesWithoutTheExportFromFailedRegistrations) {
  TQRVLogin login;
  env_.WriteFile("C:\\Temp\\notes.dll", "not a library");
  // This file, the missing one and the library without the export all give false: there was no
  // registration function to call. An exception is kept for a registration that ran and failed.
  EXPECT_FALSE(login.RegisterServer("C:\\Temp\\notes.dll"));
  EXPECT_FALSE(login.RegisterServer("C:\\Temp\\missing.dll"));
  const std::string loader = "C:\\Temp\\QRVD3.dll";  // a library without DllRegisterServer
  std::filesystem::copy_file(winenv::TestEnvironment::BinDir() / "QRVD3.dll",
                             env_.HostPath(loader));
  EXPECT_FALSE(login.RegisterServer(loader));

  // The server's own registration fails when the registry refuses it: that is an error.
  std::filesystem::permissions(Hive("HKEY_LOCAL_MACHINE.reg"), std::filesystem::perms::owner_read);
  EXPECT_THROW(login.RegisterServer(env_.SSAPI()), ssapi::EOleSysError);
  std::filesystem::permissions(Hive("HKEY_LOCAL_MACHINE.reg"), std::filesystem::perms::owner_all);
  // The same library registers once the hive can be written again, so the failed attempt does not
  // stand in the way of a later one.
  EXPECT_TRUE(login.RegisterServer(env_.SSAPI()));
  // Creating the database object needs the registration that this fixture's environment started
  // without, so it shows that the entries really work.
  EXPECT_NO_THROW(ssapi::CreateVSSDatabase());
}

}  // namespace
}  // namespace qrv

namespace qrv {
namespace {

// The login that an environment keeps for its user (winenv --store-login) is the add-in's own
// stored form: the login reads it back without a dialog.
class KeptLoginTest : public LoginTest {
 protected:
  // Static, because it is called to supply the base class's argument before the fixture object
  // exists. Unlike Layout, it keeps the default host.
  static winenv::TLayoutOptions Kept() {
    winenv::TLayoutOptions options = winenv::TestEnvironment::DefaultOptions();
    options.addIn = true;
    options.storeLogin = true;
    return options;
  }
  KeptLoginTest() : LoginTest(Kept()) {}
};

TEST_F(KeptLoginTest, TheEnvironmentsKeptLoginOpensWithoutADialog) {
  vcl::TTestRobot robot;
  ComPtr<IVSSDatabase> database;
  // StoreLogin is not called in this test: the login that opens the database was written when the
  // environment was set up.
  ASSERT_TRUE(TQRVLogin().Login("", database));
  EXPECT_TRUE(rtl::AnsiSameText(database->UserName(), env_.User()));
  EXPECT_EQ(Env("SSPWD"), Password());
}

}  // namespace
}  // namespace qrv
