// The installation in a fresh environment with a distribution made from the build: the files it
// copies, the registry values with their only-when-missing and overwrite rules, the uninstall
// entry and its fallback, the failures that stop it, and SourceSafe's automation server.
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "SetupKind.h"
#include "TInstaller.h"
#include "ssapi/Activation.h"
#include "vcl/Dialogs.h"
#include "vcl/RobotGTest.h"
#include "win/Files.h"
#include "win/Registry.h"
#include "winenv/Locations.h"

namespace setup {
namespace {

using namespace setup::testing;

// Each test gets its own environment holding a C++Builder 4 distribution, looks up that
// distribution's kind, and runs TInstaller inside the test process. The outcome is read back from
// the registry through the fixture's helpers, from the file system, or by trying to create
// SourceSafe's database object. Nothing carries over between tests, because googletest builds a
// new fixture object for each one. The table-driven tests do share one environment across their
// cases, so the order of those cases matters. A derived fixture starts from other layout options
// to reach the automation server's unregistered state.
class InstallerTest : public ::testing::Test {
 protected:
  // The options are a parameter because they must be settled before env_ is constructed; a derived
  // fixture cannot change them afterwards.
  explicit InstallerTest(winenv::TLayoutOptions options = DistributionOptions("B4"))
      : env_(options) {}

  // Searches the distribution folder anew on every call, so changes a test made to the folder
  // beforehand are seen.
  TInstaller Installer() const {
    const auto kind = FindDistribution(winenv::kDistributionFolder);
    // ASSERT_TRUE cannot be used in a function that returns a value. A failed lookup is therefore
    // recorded here, and value_or below avoids reading an empty optional.
    EXPECT_TRUE(kind);
    return TInstaller(kind.value_or(TSetupKind{}), winenv::kDistributionFolder);
  }

  winenv::TestEnvironment env_;
};

TEST_F(InstallerTest, BuilderDistributionInstallsItsFilesAndRegistersWithCppBuilder4) {
  // Removed before installing so that the run meets a missing source file. It must succeed, or the
  // later check that Quorx.cnt is absent would be testing something else.
  ASSERT_TRUE(win::DeleteFile(std::string(winenv::kDistributionFolder) + "\\Quorx.cnt"));
  Installer().Install(kInstallFolder);

  for (const char* name : {"VssB4.dll", "VssB4.map", "QRVB4.dll", "License.txt", "Readme.txt",
                           "Quorx.hlp", "QRVUpd.exe", "QRVUpd.dat"})
    EXPECT_TRUE(win::FileExists(std::string(kInstallFolder) + "\\" + name)) << name;
  // Files the distribution lacks are passed over.
  EXPECT_FALSE(win::FileExists(std::string(kInstallFolder) + "\\Quorx.cnt"));
  EXPECT_TRUE(win::FileExists("C:\\WINDOWS\\QuorUnins.exe"));

  // A list is stored as one string with its masks separated by a carriage return: three masks
  // here, four for ".cpp".
  EXPECT_EQ(UserValue(kAddInKey + "\\Assoc", ".bpr"), "*.cpp\r*.dsk\r*.res");
  EXPECT_EQ(UserValue(kAddInKey + "\\Assoc", ".cpp"), "*.dfm\r*.hpp\r*.h\r*.idl");
  EXPECT_EQ(UserValue(kAddInKey + "\\Assoc", ".pas"), "<none>");  // Delphi's only
  EXPECT_EQ(UserValue(kAddInKey + "\\Options", "DontCheckIn"), "vss.qrv\r*.scc");
  EXPECT_EQ(UserValue(kVersionControlKey, "VcsManager"),
            std::string(kInstallFolder) + "\\QRVB4.dll");
  EXPECT_EQ(UserValue(kAddInKey + "\\Intl", "DelphiLang"), "English");
  EXPECT_EQ(UserValue(kAddInKey + "\\Intl", "SSLang"), "English");
  EXPECT_EQ(UserValue(kAddInKey + "\\Intl\\IDE\\French", "Read Only"), "Lecture seule");
  // \xC4 is the single Windows-1252 byte for a capital A with umlaut. The escape ends before the
  // "n" because that is not a hexadecimal digit.
  EXPECT_EQ(UserValue(kAddInKey + "\\Intl\\SourceSafe\\German", "Change"), "\xC4nderung");
  EXPECT_EQ(UserValue(kAddInKey + "\\Intl\\SourceSafe\\German", "Ins"), "Einfg");
  EXPECT_EQ(MachineValue(winenv::kHelpKey, "Quorx.hlp"), kInstallFolder);
  EXPECT_EQ(MachineValue(kUninstallKey, "DisplayName"), "Quorvane 1.4 for C++ Builder 4");
  // These are the three arguments main expects: "/u", the kind number 24 and the library name,
  // from which the uninstaller rebuilds the kind.
  EXPECT_EQ(MachineValue(kUninstallKey, "UninstallString"),
            "C:\\WINDOWS\\QuorUnins.exe /u 24 VssB4.dll");
  // The entry under the user is only a fallback, so it must not appear when the machine's key
  // could be written.
  EXPECT_FALSE(UserKeyExists(kUninstallKey));
  EXPECT_EQ(UserValue(kAddInKey, "Path"), kInstallFolder);
  EXPECT_EQ(UserValue(kAddInKey, "DllName"), std::string(kInstallFolder) + "\\VssB4.dll");
}

TEST_F(InstallerTest, SecondInstallationKeepsTheUsersListsAndRewritesTheRest) {
  Installer().Install(kInstallFolder);
  // Five values are changed between the two runs. The first two are lists that must survive; the
  // other three must be overwritten.
  WriteUserValue(kAddInKey + "\\Assoc", ".cpp", "*.mine");
  WriteUserValue(kAddInKey + "\\Options", "DontCheckIn", "*.tmp");
  WriteUserValue(kVersionControlKey, "VcsManager", "C:\\Elsewhere\\Other.dll");
  WriteUserValue(kAddInKey + "\\Intl", "SSLang", "German");
  WriteUserValue(kAddInKey + "\\Intl\\IDE\\German", "Read Only", "Schreibgeschuetzt");

  // A different folder from the first run, so that a path left over from it cannot pass for a
  // rewritten one.
  Installer().Install("C:\\Tools\\Quorvane\\");  // a trailing backslash is dropped

  EXPECT_EQ(UserValue(kAddInKey + "\\Assoc", ".cpp"), "*.mine");
  EXPECT_EQ(UserValue(kAddInKey + "\\Assoc", ".bpr"), "*.cpp\r*.dsk\r*.res");
  EXPECT_EQ(UserValue(kAddInKey + "\\Options", "DontCheckIn"), "*.tmp");
  EXPECT_EQ(UserValue(kVersionControlKey, "VcsManager"), "C:\\Tools\\Quorvane\\QRVB4.dll");
  EXPECT_EQ(UserValue(kAddInKey + "\\Intl", "SSLang"), "English");
  EXPECT_EQ(UserValue(kAddInKey + "\\Intl\\IDE\\German", "Read Only"), "Nur Lesen");
  EXPECT_EQ(UserValue(kAddInKey, "DllName"), "C:\\Tools\\Quorvane\\VssB4.dll");
}

TEST_F(InstallerTest, ClosedMachineKeysPutTheUninstallEntryUnderTheUserAndSkipTheHelp) {
  // Has to come before Install, since the fallback is taken only when writing the machine's keys
  // fails.
  MakeHiveReadOnly(env_, "HKEY_LOCAL_MACHINE");
  Installer().Install(kInstallFolder);

  // The help registration has no counterpart under the user: it is left out and the installation
  // goes on.
  EXPECT_EQ(MachineValue(winenv::kHelpKey, "Quorx.hlp"), "<none>");
  EXPECT_FALSE(MachineKeyExists(kUninstallKey));
  EXPECT_EQ(UserValue(kUninstallKey, "UninstallString"),
            "C:\\WINDOWS\\QuorUnins.exe /u 24 VssB4.dll");
  EXPECT_EQ(UserValue(kAddInKey, "DllName"), std::string(kInstallFolder) + "\\VssB4.dll");
}

TEST_F(InstallerTest, StoppingFailuresRaiseWithTheCursorRestored) {
  struct TCase {
    const char* folder;
    bool userHiveClosed;
    const char* message;  // a part of it
  };
  // The case that closes the user's hive must stay last. Nothing reopens it, so a case after it
  // would fail for that reason instead of its own.
  const TCase cases[] = {
      {"", false, "is not a full folder path"},
      {"Quorvane", false, "is not a full folder path"},  // would land in the current folder
      {kInstallFolder, true, "Failed to create key"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.folder);
    if (c.userHiveClosed) MakeHiveReadOnly(env_, "HKEY_CURRENT_USER");
    try {
      Installer().Install(c.folder);
      ADD_FAILURE() << "the installation went through";
    } catch (const rtl::Exception& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
    // No language tables may exist after any of the failures, including the one raised while the
    // registry is being written.
    EXPECT_FALSE(UserKeyExists(kAddInKey + "\\Intl"));
  }
}

// SourceSafe installed without its automation server registered.
winenv::TLayoutOptions Unregistered() {
  winenv::TLayoutOptions options = DistributionOptions("B4");
  options.registerServer = false;
  return options;
}

class AutomationServerTest : public InstallerTest {
 protected:
  AutomationServerTest() : InstallerTest(Unregistered()) {}
};

TEST_F(AutomationServerTest, UnregisteredServerIsRegisteredFromSourceSafesFolder) {
  // Shows that the server really is unregistered at the start; otherwise the success at the end
  // would prove nothing.
  EXPECT_THROW(ssapi::CreateVSSDatabase(), rtl::Exception);
  vcl::TTestRobot robot;  // nothing may be asked: the recorded folder exists
  Installer().RegisterAutomationServer();
  EXPECT_TRUE(ssapi::CreateVSSDatabase());
}

TEST_F(AutomationServerTest, MissingSourceSafeFolderIsAskedForAndRecordedOnlyWhenItHoldsTheServer) {
  const std::string recorded = "C:\\Old VSS\\win32\\SSSCC.DLL";
  struct TCase {
    const char* picked;  // nullptr: the dialog is cancelled
    bool registered;
    std::string serverPath;  // "SCCServerPath" afterwards
  };
  // The successful case must stay last, because the registration it makes would remain in force
  // for later cases. It also shows that the picked file supplies only the folder: SSAPI.DLL is
  // chosen, yet the recorded path ends in SSSCC.DLL.
  const TCase cases[] = {
      {nullptr, false, recorded},
      {"C:\\WINDOWS\\SSAPI.DLL", false, recorded},  // a folder without the server
      {"C:\\Program Files\\Microsoft Visual Studio\\Common\\VSS\\win32\\SSAPI.DLL", true,
       std::string(winenv::kSourceSafeFolder) + "\\SSSCC.DLL"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.picked ? c.picked : "cancelled");
    {
      // The inner scope ends this registry object before the installer reads the key. The stale
      // path is written again for each case, and passing false requires SourceSafe's key to exist
      // already.
      win::TRegistry registry;
      registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
      ASSERT_TRUE(registry.OpenKey(winenv::kSourceSafeKey, false));
      registry.WriteString("SCCServerPath", recorded);
    }
    vcl::TTestRobot robot;
    robot.ExpectMessage("Please enter the path to the file SSAPI.DLL", vcl::mrOk)
        .ExpectForm("TFileDialogForm", [&](vcl::TCustomForm& form) {
          // Returning here leaves the file name untouched and skips the OK click below.
          if (!c.picked) return vcl::Click(form, "Cancel");
          vcl::FindIn<vcl::TControl>(form, "FileNameEdit")->SetText(c.picked);
          vcl::Click(form, "OK");
        });
    Installer().RegisterAutomationServer();
    robot.Verify();
    EXPECT_EQ(MachineValue(winenv::kSourceSafeKey, "SCCServerPath"), c.serverPath);
    bool registered = true;
    // Creating the database object is the test for registration: an rtl::Exception counts as
    // unregistered.
    try {
      ssapi::CreateVSSDatabase();
    } catch (const rtl::Exception&) {
      registered = false;
    }
    EXPECT_EQ(registered, c.registered);
  }
}

}  // namespace
}  // namespace setup
