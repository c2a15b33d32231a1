// The SourceSafe programs placed in an environment run in it: SS.EXE, started by its Windows path
// with the helper's login, reads the demo database.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace winenv
