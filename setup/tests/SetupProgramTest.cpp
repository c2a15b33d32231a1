// Setup.exe as a user runs it, in fresh environments with distributions made from the build:
// unattended through robot scripts (a window the script does not expect ends the program with exit
// code 3), the uninstaller through the command line of the uninstall entry, and the host IDE
// started afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "SetupFixture.h"
#include "win/Drives.h"
#include "win/Files.h"
#include "win/Process.h"
#include "winenv/Locations.h"

namespace setup {
namespace {

namespace fs = std::filesystem;
using namespace setup::testing;

// Installs unattended, checking the folder proposed from "ProgramFilesDir".
constexpr const char* kInstallScript = R"(
dialog FormMain
  expect edDirectory "C:\Program Files\Quorvane"
  screenshot setup-main.png
  press btnOk
end
message "Installation Completed" OK
)";

class SetupProgramTest : public ::testing::Test {
 protected:
  explicit SetupProgramTest(const std::string& variantId = "B4")
      : env_(DistributionOptions(variantId)) {}

  // Runs a command line with a robot script; the exit code (-1: it did not end in time).
  int Run(const std::string& commandLine, const std::string& script,
          const std::string& folder = winenv::kDistributionFolder) {
    const fs::path file = env_.Prefix() / "robot.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << script;
    win::TStartupInfo startup;
    startup.currentDirectory = folder;
    startup.environment["QRV_ROBOT"] = file.string();
    startup.environment["QRV_ROBOT_SHOTS"] = (env_.Prefix() / "shots").string();
    auto process = win::TProcess::Start(commandLine, startup);
    if (process->Wait(120000) != win::WAIT_OBJECT_0) {
      process->Terminate(99);
      return -1;
    }
    return static_cast<int>(process->ExitCode());
  }

  std::string Setup() const { return std::string(winenv::kDistributionFolder) + "\\Setup.exe"; }
  std::string Installed(const std::string& name) const {
    return std::string(kInstallFolder) + "\\" + name;
  }

  winenv::TestEnvironment env_;
};

TEST_F(SetupProgramTest, UnattendedInstallationIsLoadedByTheIdeAndRemovedByItsUninstallEntry) {
  ASSERT_EQ(Run(Setup(), kInstallScript), 0);
  EXPECT_TRUE(fs::exists(env_.Prefix() / "shots" / "setup-main.png"));
  EXPECT_EQ(UserValue(kVersionControlKey, "VcsManager"), Installed("QRVB4.dll"));
  ASSERT_EQ(MachineValue(kUninstallKey, "UninstallString"),
            "C:\\WINDOWS\\QuorUnins.exe /u 24 VssB4.dll");

  // The host IDE started now loads the add-in through the loader setup registered.
  ASSERT_FALSE(env_.HostIde().empty());
  const fs::path macro = env_.Prefix() / "loads.qmac";
  std::ofstream(macro) << "start\nexpect-vcs id Brantmoor.Quorvane\n";
  auto ide = win::TProcess::Start(
      win::BuildCommandLine({env_.HostIde(), "-host", "B4", "-macro", macro.string()}));
  ASSERT_EQ(ide->Wait(120000), win::WAIT_OBJECT_0);
  EXPECT_EQ(ide->ExitCode(), 0u);

  // The uninstall entry's command: no main form shows (the script would end the program).
  ASSERT_EQ(Run(MachineValue(kUninstallKey, "UninstallString"),
                "message \"Are you sure you want to remove Quorvane?\" Yes\n"
                "message \"Uninstall Completed\" OK\n",
                "C:\\"),
            0);
  EXPECT_EQ(UserValue(kVersionControlKey, "VcsManager"), "<none>");
  EXPECT_FALSE(MachineKeyExists(kUninstallKey));
  for (const char* name : {"VssB4.dll", "QRVB4.dll", "VssB4.map"})
    EXPECT_FALSE(win::FileExists(Installed(name))) << name;
  // Settings, texts and the uninstaller itself stay.
  EXPECT_TRUE(win::FileExists(Installed("License.txt")));
  EXPECT_TRUE(win::FileExists("C:\\WINDOWS\\QuorUnins.exe"));
  EXPECT_EQ(UserValue(kAddInKey + "\\Options", "DontCheckIn"), "vss.qrv\r*.scc");
  EXPECT_EQ(MachineValue(winenv::kHelpKey, "Quorx.hlp"), kInstallFolder);
}

TEST_F(SetupProgramTest, NoToTheUninstallQuestionChangesNothing) {
  ASSERT_EQ(Run(Setup(), kInstallScript), 0);
  const std::string before = Hives(env_);
  ASSERT_EQ(Run(win::BuildCommandLine({"C:\\WINDOWS\\QuorUnins.exe", "/U", "24", "VssB4.dll"}),
                "message \"Are you sure you want to remove Quorvane?\" No\n"
                "message \"UnInstall Canceled\" OK\n",
                "C:\\"),
            0);
  EXPECT_EQ(Hives(env_), before);
  for (const char* name : {"VssB4.dll", "QRVB4.dll", "VssB4.map"})
    EXPECT_TRUE(win::FileExists(Installed(name))) << name;
}

TEST_F(SetupProgramTest, CommandsNamingNoInstallationAreRefusedWithoutChange) {
  ASSERT_EQ(Run(Setup(), kInstallScript), 0);
  const std::string before = Hives(env_);
  struct TCase {
    std::vector<std::string> args;
    const char* message;
    int exitCode;
  };
  const TCase cases[] = {
      // Setup outside a distribution's folder.
      {{}, "holds no Quorvane add-in library", 1},
      {{"/u", "99", "VssB4.dll"}, "There is no Quorvane installation of kind 99", 1},
      {{"/u", "24", "..\\..\\WINDOWS\\QuorUnins.exe"}, "There is no Quorvane installation", 1},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> line{Setup()};
    line.insert(line.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(win::BuildCommandLine(line));
    EXPECT_EQ(
        Run(win::BuildCommandLine(line), "message \"" + std::string(c.message) + "\" OK\n", "C:\\"),
        c.exitCode);
  }
  EXPECT_EQ(Hives(env_), before);
  EXPECT_TRUE(win::FileExists("C:\\WINDOWS\\QuorUnins.exe"));
}

TEST_F(SetupProgramTest, ScriptThatDoesNotFitTheWindowsStopsTheProgram) {
  // The uninstaller asks first: a script for the main form does not fit.
  EXPECT_EQ(Run(win::BuildCommandLine({Setup(), "/u", "24", "VssB4.dll"}), kInstallScript), 3);
  // A script left unplayed when the program ends.
  EXPECT_EQ(Run(Setup(), std::string(kInstallScript) + "message \"Never\" OK\n"), 3);
}

class Delphi4SetupTest : public SetupProgramTest {
 protected:
  Delphi4SetupTest() : SetupProgramTest("D4") {}
};

TEST_F(Delphi4SetupTest, WarnsAboutTheUpdatePackAndCancelInstallsNothing) {
  const std::string before = Hives(env_);
  EXPECT_EQ(Run(Setup(),
                "message \"Quorvane needs Delphi 4 with update pack #2 at least.\" OK\n"
                "dialog \"Quorvane 1.4 for Delphi 4 Installation\"\n"
                "  expect lblTitle \"Quorvane 1.4 for Delphi 4\"\n"
                "  press BtnCancel\n"
                "end\n"),
            0);
  EXPECT_EQ(Hives(env_), before);
  EXPECT_FALSE(win::DirectoryExists(kInstallFolder));
}

}  // namespace
}  // namespace setup
