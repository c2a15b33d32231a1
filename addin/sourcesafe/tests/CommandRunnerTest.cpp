// The command runner against real programs: SS.EXE logged in through the environment, and a child
// program that ends with a chosen code, hangs, or reports how it was started.

#include <gtest/gtest.h>

#include <string>

#include "SourceSafeTestSupport.h"
#include "addin/core/EQRVException.h"
#include "addin/core/Globals.h"
#include "addin/sourcesafe/QRVCommandRunner.h"
#include "addin/sourcesafe/QRVProjectPaths.h"
#include "addin/sourcesafe/QRVUtils.h"
#include "win/Files.h"

namespace qrv {
namespace {

class CommandRunnerTest : public testing::SourceSafeTest {
 protected:
  void SetUp() override {
    SourceSafeTest::SetUp();
    Install("proc_child", kChild);
  }

  // The failure of a run: its code and message; code 0 and "" when it succeeded.
  static std::pair<int, std::string> Run(const std::string& program, const std::string& arguments) {
    try {
      RunCommandLine(program, arguments);
      return {0, ""};
    } catch (const EVCSCmdLineException& e) {
      return {e.Code(), e.Message()};
    }
  }
};

TEST_F(CommandRunnerTest, OnlyTheCodesFiftyAndHundredAreFailures) {
  struct Case {
    int exitCode;
    int code;
    std::string message;
  };
  const std::string child(kChild);
  const Case cases[] = {
      {0, 0, ""},
      {1, 0, ""},
      {2, 0, ""},
      {99, 0, ""},
      {50, 50, "Error while running '" + child + "' - (wrong password?)"},
      {100, 100, "Fatal error occoured while running '" + child},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(kChild, "exit " + std::to_string(c.exitCode)), std::make_pair(c.code, c.message))
        << "exit code " << c.exitCode;
}

TEST_F(CommandRunnerTest, SourceSafeRunsWithTheLoginOfTheEnvironment) {
  InstallSourceSafe();
  EXPECT_EQ(Run(kSSExe, "Create $/Made"), std::make_pair(0, std::string()));
  EXPECT_TRUE(FindVSSProject(Database(), "/Made"));
  EXPECT_EQ(Run(kSSExe, "Dir $/Made"), std::make_pair(0, std::string()));

  // A failed command.
  EXPECT_EQ(Run(kSSExe, "Dir $/Missing"),
            std::make_pair(100, "Fatal error occoured while running '" + std::string(kSSExe)));
  // A wrong password in the environment.
  SetEnvVar("SSPWD", "wrong");
  EXPECT_EQ(
      Run(kSSExe, "Dir $/Made"),
      std::make_pair(50, "Error while running '" + std::string(kSSExe) + "' - (wrong password?)"));
}

TEST_F(CommandRunnerTest, AProgramThatHangsIsEndedAfterTheTimeOutAsCodeFifty) {
  QRVGlobals()->ProcessTimeout = 300;
  EXPECT_EQ(
      Run(kChild, "sleep 30000 0"),
      std::make_pair(50, "Error while running '" + std::string(kChild) + "' - (wrong password?)"));
  // A program that ends in time is not disturbed.
  QRVGlobals()->ProcessTimeout = 20000;
  EXPECT_EQ(Run(kChild, "sleep 50 1"), std::make_pair(0, std::string()));
}

TEST_F(CommandRunnerTest, AProgramThatCannotStartGivesMinusOneAndTheSystemsMessage) {
  EXPECT_EQ(Run("C:\\Tools\\Missing.exe", "Dir"),
            std::make_pair(-1, std::string("Can not run 'C:\\Tools\\Missing.exe' - The system "
                                           "cannot find the file specified.")));
}

TEST_F(CommandRunnerTest, TheProgramStartsHiddenInTheCurrentFolderWithTheEnvironment) {
  ASSERT_TRUE(win::ForceDirectories("C:\\Work\\Project"));
  ASSERT_TRUE(win::SetCurrentDir("C:\\Work\\Project"));
  SetEnvVar("SSUSER", "Mary");
  SetEnvVar("SSDIR", "C:\\VSS\\Data");
  EXPECT_EQ(Run(kChild, "report C:\\Work\\report.txt SSUSER SSDIR QRV_SHOW \"two words\""),
            std::make_pair(0, std::string()));
  const std::optional<std::string> report = win::ReadFileText("C:\\Work\\report.txt");
  ASSERT_TRUE(report.has_value());
  EXPECT_NE(report->find("cwd=C:\\Work\\Project\n"), std::string::npos) << *report;
  EXPECT_NE(report->find("SSUSER=Mary\n"), std::string::npos) << *report;
  EXPECT_NE(report->find("SSDIR=C:\\VSS\\Data\n"), std::string::npos) << *report;
  EXPECT_NE(report->find("QRV_SHOW=hidden\n"), std::string::npos) << *report;
  // The caller's quoting reaches the program as one argument.
  EXPECT_NE(report->find("arg=two words\n"), std::string::npos) << *report;
}

TEST_F(CommandRunnerTest, TheVersionFollowsTheAutomationServer) {
  EXPECT_EQ(GetSourceSafeVersion(), 0);  // nothing registered
  InstallSourceSafe();
  EXPECT_EQ(GetSourceSafeVersion(), 6);  // answers the newer database interface
}

}  // namespace
}  // namespace qrv
