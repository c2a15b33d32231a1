// The SourceSafe programs placed in an environment run in it: SS.EXE, started by its Windows path
// with the helper's login, reads the demo database.
#include <gtest/gtest.h>

#include "win/Drives.h"
#include "win/Files.h"
#include "win/Process.h"
#include "winenv/Locations.h"
#include "winenv/Programs.h"
#include "winenv/testing/TestEnvironment.h"

namespace winenv {
namespace {

TEST(WinEnvPrograms, SSExeRunsInTheEnvironmentWithTheHelpersLogin) {
  if (!FindBuiltFile(TestEnvironment::BinDir(), kSourceSafeProgramFile))
    GTEST_SKIP() << "SS.EXE is not part of this build";
  TLayoutOptions options = TestEnvironment::DefaultOptions();
  options.host.clear();
  options.demo = true;
  TestEnvironment env(options);
  ASSERT_TRUE(win::FileExists(env.SSExe()));

  const std::string output = "C:\\WINDOWS\\TEMP\\status.txt";
  auto process = win::TProcess::Start(
      win::BuildCommandLine({env.SSExe(), "Status", "$/Sample", "-O@" + output}),
      env.LoginStartup(kDemoDatabaseName));
  ASSERT_EQ(process->Wait(60000), win::WAIT_OBJECT_0);
  EXPECT_EQ(process->ExitCode(), 0u) << win::ReadFileText(output).value_or("<no output>");
  const std::string status = win::ReadFileText(output).value_or("");
  EXPECT_NE(status.find("About.pas"), std::string::npos) << status;
  EXPECT_NE(status.find("Marek"), std::string::npos) << status;
}

// As the README tells a user: SSUSER and SSPWD, no SSDIR; SS.EXE finds the environment's current
// database through the srcsafe.ini beside it, and the README names that database.
TEST(WinEnvPrograms, SSExeUsesTheCurrentDatabaseWithoutSsDir) {
  if (!FindBuiltFile(TestEnvironment::BinDir(), kSourceSafeProgramFile))
    GTEST_SKIP() << "SS.EXE is not part of this build";
  for (bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo" : "default");
    TLayoutOptions options = TestEnvironment::DefaultOptions();
    options.host.clear();
    options.demo = demo;
    TestEnvironment env(options);
    const std::string folder = demo ? kDemoDatabaseFolder : kCommonDatabaseFolder;
    const std::optional<std::string> readMe =
        win::ReadFileText(win::ToWindowsPath(env.Prefix() / kReadMeFile));
    ASSERT_TRUE(readMe);
    EXPECT_NE(readMe->find("SS.EXE's database: " + folder + " (without SSDIR"), std::string::npos)
        << *readMe;

    win::TStartupInfo startup = env.LoginStartup();
    startup.environment["SSDIR"] = std::nullopt;
    const std::string output = "C:\\WINDOWS\\TEMP\\dir.txt";
    auto process = win::TProcess::Start(
        win::BuildCommandLine({env.SSExe(), "Dir", "$/", "-O@" + output}), startup);
    ASSERT_EQ(process->Wait(60000), win::WAIT_OBJECT_0);
    const std::string dir = win::ReadFileText(output).value_or("<no output>");
    EXPECT_EQ(process->ExitCode(), 0u) << dir;
    // Only the demo database holds $/Sample.
    EXPECT_EQ(dir.find("$Sample") != std::string::npos, demo) << dir;
  }
}

}  // namespace
}  // namespace winenv
