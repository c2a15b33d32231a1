// Exit codes as the add-in's command runner reads them (0 success, 100 failure, 50 wrong user name
// or password), the pin test's two answers, and failed commands that leave the database as it was.

#include "SsExeFixture.h"
#include "sourcesafe/Engine.h"
#include "win/Drives.h"
#include "win/Process.h"

#include <sqlite3.h>

namespace sstest {
namespace {

// Each test starts with $/App holding Main.pas, not pinned, and Unit.pas, pinned at version 1. The
// tests for pins and for refused check-outs rely on that difference.
class SsExitCodeTest : public SsExeTest {
 protected:
  void SetUp() override {
    SsExeTest::SetUp();
    CreateDatabase();
    WriteFile("C:\\Work\\Main.pas", "program Main;\n");
    WriteFile("C:\\Work\\Unit.pas", "unit Unit;\n");
    // The order matters: CP makes $/App the current project, Add puts the files there, and Pin
    // needs the added file. Each command is a process of its own, so the current project has to
    // outlast the run that set it.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"Create", "$/App"},
                                               {"CP", "$/App"},
                                               {"Add", "C:\\Work\\Main.pas", "C:\\Work\\Unit.pas"},
                                               {"Pin", "$/App/Unit.pas", "-V1"}}) {
      const TRun run = SS(args);
      // A fatal failure in SetUp keeps the test body from running on a half-made database.
      ASSERT_EQ(run.exitCode, 0) << run.err;
    }
  }

  // Everything a command could change, read through the engine.
  std::string Fingerprint() {
    // Goes past SS.EXE, so a fault in its listings cannot hide a change. Two texts are compared
    // whole, which means the engine has to list the same state in the same order.
    auto database = sourcesafe::TDatabase::Open(Host("C:\\VSS"), "Admin", "admin");
    std::string text;
    // A std::function and not auto, because the lambda calls itself for the children.
    std::function<void(const sourcesafe::TItemInfo&)> walk = [&](const auto& item) {
      text += item.spec + " v" + std::to_string(item.versionNumber) + " pin" +
              std::to_string(item.pinnedVersion) + (item.deleted ? " deleted" : "") + "\n";
      if (item.type == sourcesafe::TItemType::Project) {
        text += "  folder " + database->WorkingFolder(item.id) + "\n";
        for (const auto& child : database->Children(item.id, true)) walk(child);
      } else {
        for (const auto& checkout : database->Checkouts(item.id))
          text += "  out " + checkout.user + "\n";
      }
    };
    walk(database->Root());
    // Adds actions and labels, which the walk over the items does not show; a Label that failed
    // but still left its mark would appear here.
    for (const auto& version : database->Versions(database->Root().id, true)) {
      text += version.spec + ";" + std::to_string(version.number) + " " + version.action + " " +
              version.label + "\n";
    }
    for (const auto& user : database->Users()) text += "user " + user + "\n";
    return text;
  }
};

TEST_F(SsExitCodeTest, LoginGivesZeroFiftyOrHundred) {
  EXPECT_EQ(SS({"Whoami"}).exitCode, 0);
  const TRun wrong = SS({"Whoami"}, {{"SSPWD", "wrong"}});
  EXPECT_EQ(wrong.exitCode, 50);
  EXPECT_NE(wrong.err, "");
  EXPECT_EQ(SS({"Whoami"}, {{"SSUSER", "Nobody"}}).exitCode, 50);
  // The fixture's SSUSER and SSPWD are right here, so 50 shows that -Y wins over them; the next
  // line shows the same the other way round.
  EXPECT_EQ(SS({"Whoami", "-YAdmin,wrong"}).exitCode, 50);
  EXPECT_EQ(SS({"Whoami", "-YAdmin,admin"}, {{"SSPWD", "wrong"}}).exitCode, 0);

  fs::create_directories(Host("C:\\Empty"));
  // Each entry overrides only SSDIR. Name and password stay valid, so the answer has to be 100 for
  // the database and not 50 for the login.
  for (const auto& env : std::vector<std::map<std::string, std::optional<std::string>>>{
           {{"SSDIR", "C:\\Empty"}},   // a folder without srcsafe.ini
           {{"SSDIR", "C:\\Absent"}},  // no folder at all
           {{"SSDIR", "Q:\\VSS"}},     // a drive that is not mapped
           {{"SSDIR", std::nullopt}},  // no database named
       }) {
    const TRun run = SS({"Whoami"}, env);
    EXPECT_EQ(run.exitCode, 100) << env.begin()->second.value_or("(unset)");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(SsExitCodeTest, PinTestAnswersAndChangesNothing) {
  const std::string before = Fingerprint();
  const TRun pinned = SS({"PIN", "$/App/Unit.pas", "-G-"});
  EXPECT_EQ(pinned.exitCode, 0) << pinned.err;
  EXPECT_EQ(pinned.out, "$/App/Unit.pas is pinned at version 1\n");
  const TRun notPinned = SS({"PIN", "$/App/Main.pas", "-G-"});
  EXPECT_EQ(notPinned.exitCode, 100);
  EXPECT_EQ(notPinned.err, "$/App/Main.pas is not pinned\n");
  // A missing file gives the same 100 as a file that is not pinned; only the message tells them
  // apart.
  EXPECT_EQ(SS({"PIN", "$/App/Missing.pas", "-G-"}).exitCode, 100);
  EXPECT_EQ(Fingerprint(), before);
}

// Check-out runs the test with the path unquoted: "PIN $/My App/Unit.pas -G-", split by the
// Windows rules into two words.
TEST_F(SsExitCodeTest, PinTestOfAPathWithBlanksAsTheAddInWritesIt) {
  WriteFile("C:\\Work\\My Unit.pas", "unit MyUnit;\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"Create", "$/My App"}, {"CP", "$/My App"}, {"Add", "C:\\Work\\My Unit.pas"}}) {
    ASSERT_EQ(SS(args).exitCode, 0) << args[0];
  }
  // This path holds two blanks, so it arrives as three words: $/My, App/My and Unit.pas. The 100
  // alone could also come from a path read wrongly; the 0 after the pin shows that the words were
  // joined again.
  EXPECT_EQ(RunWindowsCommandLine("PIN $/My App/My Unit.pas -G-"), 100);
  ASSERT_EQ(SS({"Pin", "$/My App/My Unit.pas", "-V1"}).exitCode, 0);
  EXPECT_EQ(RunWindowsCommandLine("PIN $/My App/My Unit.pas -G-"), 0);
  EXPECT_EQ(RunWindowsCommandLine("PIN $/My App/Other Unit.pas -G-"), 100);
}

TEST_F(SsExitCodeTest, FailedCommandsLeaveTheDatabaseAsItWas) {
  const std::string before = Fingerprint();
  // All cases run against one database with no reset between them, and the fingerprint is compared
  // once at the end. A difference there does not name the command that made it.
  const std::vector<std::vector<std::string>> failing{
      {"Add", "C:\\Work\\New.pas", "C:\\Work\\Missing.pas"},
      {"Checkout", "$/App/Main.pas", "$/App/Missing.pas"},
      {"Checkout", "$/App/Unit.pas"},  // pinned
      {"Checkin", "$/App/Main.pas"},   // not checked out
      {"Delete", "$/App/Main.pas", "$/Nowhere"},
      {"Destroy", "$/App/Main.pas", "$/Nowhere"},
      {"Recover", "$/App/Main.pas"},  // not deleted
      {"Create", "$/App"},
      {"Create", "$/Missing/Sub"},
      {"CP", "$/App/Main.pas"},
      {"Label", "$/App"},
      {"Label", "$/App", "-L"},
      {"Share", "$/Nowhere/X.pas"},
      {"Pin", "$/App/Main.pas", "-Vx"},
      {"Branch", "$/App/Main.pas", "$/Nowhere"},
      {"Workfold", "$/App", "Q:\\Unmapped"},
      {"AddUser", "Admin"},
      {"Get", "$/Nowhere"},
      {"Diff", "$/App/Nowhere.pas", "C:\\Work\\Main.pas"},
      {"Checkout"},
      {"Get", "$/App/Main.pas", "-Q"},
      {"Nonsense"},
  };
  // New.pas must exist, so that the first case fails only at its second file. An Add that kept the
  // first file would then show in the fingerprint. The pairs with Main.pas test Checkout, Delete,
  // Destroy and Branch in the same way.
  WriteFile("C:\\Work\\New.pas", "new\n");
  for (const auto& args : failing) {
    std::string line;
    for (const auto& arg : args) line += arg + " ";
    SCOPED_TRACE(line);
    const TRun run = SS(args);
    EXPECT_EQ(run.exitCode, 100) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_EQ(Fingerprint(), before);
  // The fingerprint covers the database only, so the working file is checked separately.
  EXPECT_EQ(ReadFile("C:\\Work\\Main.pas"), "program Main;\n");
}

// Another process holding the database's write lock makes SS.EXE fail with its own message, in time
// for the add-in's command runner, which ends a run after 8 seconds and reads that as a bad login.
TEST_F(SsExitCodeTest, LockedDatabaseFailsBeforeTheRunnerGivesUp) {
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(Host("C:\\VSS\\ssdata.db").c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything. Other connections are
  // then refused when they try to write.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  win::TStartupInfo startup;
  startup.currentDirectory = "C:\\Work";
  startup.showWindow = win::SW_HIDE;
  startup.environment = login_;
  // Started directly and not through SS(), which would wait for the child without a limit.
  auto process = win::TProcess::Start(
      "\"" + win::ToWindowsPath(SsExePath()) + "\" Checkout $/App/Main.pas", startup);
  const bool ended = process->Wait(8000) == win::WAIT_OBJECT_0;
  // Ends a late run with 50, as a bad login would end, so it fails the check for 100 as well.
  if (!ended) process->Terminate(50);
  EXPECT_TRUE(ended);
  EXPECT_EQ(process->ExitCode(), 100u);

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // The same command now succeeds, which shows that only the lock stood in its way.
  EXPECT_EQ(SS({"Checkout", "$/App/Main.pas"}).exitCode, 0);
}

}  // namespace
}  // namespace sstest
