// Commands over several files change all of them or none: a failure at the last file, a conflict
// in one file of a check-in, and SS.EXE killed at random moments of check-ins and check-outs.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "SsExeFixture.h"
#include "sourcesafe/Engine.h"

namespace sstest {
namespace {

// The failure cases use indexes up to 3 and the conflict test spells out the fingerprint of six
// files, so a new value has to keep both in step.
constexpr int kFiles = 6;

// Gives each test a database with f0.txt to f5.txt in $/App, all at version 1 and not checked out,
// and C:\Work\App as the working folder.
class SsAllOrNothingTest : public SsExeTest {
 protected:
  void SetUp() override {
    SsExeTest::SetUp();
    CreateDatabase();
    Ok({"Create", "$/App"});
    // Add gets local paths only, so $/App must be the current project before the files go in.
    Ok({"CP", "$/App"});
    Ok({"Workfold", "$/App", "C:\\Work\\App"});
    std::vector<std::string> add{"Add"};
    for (int i = 0; i < kFiles; ++i) {
      WriteFile(Local(i), "base\n");
      add.push_back(Local(i));
    }
    Ok(add);
  }

  std::string Ok(const std::vector<std::string>& args,
                 const std::map<std::string, std::optional<std::string>>& env = {}) {
    const TRun run = SS(args, env);
    EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
    return run.out;
  }
  static std::string Spec(int i) { return "$/App/f" + std::to_string(i) + ".txt"; }
  static std::string Local(int i) { return "C:\\Work\\App\\f" + std::to_string(i) + ".txt"; }
  // The files are named in index order: Command("Checkout", 4) gives Checkout with $/App/f0.txt to
  // $/App/f3.txt, so f3.txt is the last file, the one the failure cases spoil.
  static std::vector<std::string> Command(const std::string& name, int files) {
    std::vector<std::string> args{name};
    for (int i = 0; i < files; ++i) args.push_back(Spec(i));
    return args;
  }

  std::unique_ptr<sourcesafe::TDatabase> Open() {
    return sourcesafe::TDatabase::Open(Host("C:\\VSS"), "Admin", "admin");
  }
  // The files of $/App with their versions and check-outs.
  std::string Fingerprint() {
    // Reads through the engine and not through SS.EXE, so the check does not rest on the program
    // under test. A file at version 2 that Admin has checked out gives the line "f1.txt v2
    // out:Admin@2".
    auto database = Open();
    std::string text;
    for (const auto& child : database->Children(database->Lookup("$/App").id, true)) {
      text += child.name + " v" + std::to_string(child.versionNumber);
      for (const auto& checkout : database->Checkouts(child.id))
        text += " out:" + checkout.user + "@" + std::to_string(checkout.version);
      text += "\n";
    }
    return text;
  }
};

TEST_F(SsAllOrNothingTest, AFailureAtTheLastFileChangesNoFile) {
  const std::map<std::string, std::optional<std::string>> bob{{"SSUSER", "Bob"}, {"SSPWD", "bob"}};
  Ok({"AddUser", "Bob", "bob"});
  struct TCase {
    const char* what;
    std::function<void()> setUp;
    std::vector<std::string> args;
  };
  // The cases share one database and their order counts. Bob's check-out of f3.txt lasts until the
  // second case undoes it, and the check-outs of f0.txt to f2.txt made there are what the third
  // case tries to undo.
  const TCase cases[] = {
      {"Checkout: the last file is checked out by another user",
       [&] {
         Ok({"Checkout", Spec(3), "-GLC:\\Work\\Bob"}, bob);
       },
       Command("Checkout", 4)},
      {"Checkin: the last file is not checked out",
       [&] {
         Ok({"Undocheckout", Spec(3)}, bob);
         Ok(Command("Checkout", 3));
         for (int i = 0; i < 3; ++i) WriteFile(Local(i), "changed\n");
       },
       Command("Checkin", 4)},
      {"Undocheckout: the last file is not checked out", [] {}, Command("Undocheckout", 4)},
      {"Get: the last file's local copy is writable and differs",
       [&] { WriteFile("C:\\Work\\Got\\f3.txt", "mine\n"); },
       [] {
         auto args = Command("Get", 4);
         args.push_back("-GLC:\\Work\\Got");
         return args;
       }()},
      {"Add: the last name is taken",
       [&] {
         WriteFile("C:\\Work\\New\\a.txt", "a\n");
         WriteFile("C:\\Work\\New\\f0.txt", "other\n");
       },
       {"Add", "C:\\Work\\New\\a.txt", "C:\\Work\\New\\f0.txt"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    // Taken after the case's own set-up, so that only changes made by the failing command can show
    // as a difference.
    const std::string before = Fingerprint();
    const TRun run = SS(c.args);
    EXPECT_EQ(run.exitCode, 100);
    EXPECT_EQ(run.out, "");  // nothing reported done
    EXPECT_EQ(Fingerprint(), before);
  }
  // No local file was written either.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(Local(i)), "changed\n");
  // The Get that failed at f3.txt had f0.txt first in its list, so a command that wrote files as
  // it went would have left this one.
  EXPECT_FALSE(FileExists("C:\\Work\\Got\\f0.txt"));
}

TEST_F(SsAllOrNothingTest, AConflictInOneFileChecksInNoFileAndLeavesTheMergeToResolve) {
  const std::map<std::string, std::optional<std::string>> bob{{"SSUSER", "Bob"}, {"SSPWD", "bob"}};
  Ok({"AddUser", "Bob", "bob"});
  // Both check-outs of f1.txt need -M, since the test has two users hold the file at once.
  Ok({"Checkout", Spec(0), Spec(1), "-M"});
  Ok({"Checkout", Spec(1), "-M", "-GLC:\\Work\\Bob"}, bob);
  WriteFile("C:\\Work\\Bob\\f1.txt", "bob\n");
  // This makes version 2 of f1.txt while Admin's edit still starts from version 1, which sets up
  // the conflict. Nobody else touches f0.txt, so it could go in by itself.
  Ok({"Checkin", Spec(1)}, bob);
  WriteFile(Local(0), "mine 0\n");
  WriteFile(Local(1), "mine 1\n");

  const TRun run = SS({"Checkin", Spec(0), Spec(1)});
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Conflicts in $/App/f1.txt: the local file holds them, your version is in "
            "C:\\Work\\App\\f1.org; the file stays checked out; no file was checked in\n");
  // No version was added by the failed check-in, but Admin's check-out of f1.txt has moved from
  // version 1 to 2. The merge now counts as based on Bob's version, so the second check-in can
  // succeed.
  EXPECT_EQ(Fingerprint(),
            "f0.txt v1 out:Admin@1\n"
            "f1.txt v2 out:Admin@2\n"
            "f2.txt v1\nf3.txt v1\nf4.txt v1\nf5.txt v1\n");
  EXPECT_EQ(ReadFile(Local(0)), "mine 0\n");
  EXPECT_EQ(ReadFile("C:\\Work\\App\\f1.org"), "mine 1\n");
  // The local file has Bob's line merged in, while Admin's own text is kept whole in f1.org.
  EXPECT_NE(ReadFile(Local(1)).find("bob\n"), std::string::npos);

  // Resolved, the same command checks both in.
  WriteFile(Local(1), "both\n");
  Ok({"Checkin", Spec(0), Spec(1)});
  EXPECT_EQ(Fingerprint(), "f0.txt v2\nf1.txt v3\nf2.txt v1\nf3.txt v1\nf4.txt v1\nf5.txt v1\n");
}

// SS.EXE killed at random moments of multi-file check-outs and check-ins: every file went through
// or none did, whichever moment the kill hit.
TEST_F(SsAllOrNothingTest, KilledCheckinsAndCheckoutsAreNeverPartial) {
  constexpr int kKills = 30;
  // Runs the command through Ok, so a failing command is reported here and does not quietly give a
  // wrong time range.
  auto timed = [&](const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    Ok(args);
    return std::chrono::steady_clock::now() - start;
  };
  // A check-out and a check-in run to their end give the range the kills fall in.
  const auto checkoutTime = timed(Command("Checkout", kFiles));
  for (int i = 0; i < kFiles; ++i) WriteFile(Local(i), "round 0\n");
  const auto checkinTime = timed(Command("Checkin", kFiles));

  // The fixed seed repeats the same series of delay fractions on every run; the moments themselves
  // still depend on the measured times.
  std::mt19937 random(20260114);
  int partial = 0, checkedOutStates = 0, checkedInStates = 0;
  for (int round = 1; round <= kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto database = Open();
    // The last round's command may or may not have gone through before the kill, so the next
    // command is chosen from the state found. One file is enough to ask, as all six should agree.
    const bool out = database->CheckoutStatus(database->Lookup(Spec(0)).id) ==
                     sourcesafe::TCheckoutStatus::CurrentUser;
    // Closes the test's own connection before SS.EXE starts, so that it cannot get in the way of
    // the command.
    database.reset();
    if (out) {
      // Each round writes its own number, so files from different check-ins differ in content as
      // well as in version.
      for (int i = 0; i < kFiles; ++i) WriteFile(Local(i), "round " + std::to_string(round) + "\n");
    }
    const auto range = out ? checkinTime : checkoutTime;
    // If the full run took 100 ms, the kill falls between 20 and 110 ms after the start; delays
    // above the measured time let some commands finish.
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(range) *
                       std::uniform_real_distribution<double>(0.2, 1.1)(random);
    const pid_t pid = StartSS(Command(out ? "Checkin" : "Checkout", kFiles));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits until the process is really gone before the database is read, and tries again if a
    // signal interrupts the wait. A command that ended before the kill is collected here too.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    // All files checked out, or none; all at one version with the content of one round.
    database = Open();
    // Equal states fall together in the set, so one entry means all files agree; five files at one
    // version and one at another would give two.
    std::set<std::string> states;
    for (int i = 0; i < kFiles; ++i) {
      const auto file = database->Lookup(Spec(i));
      states.insert(std::to_string(static_cast<int>(database->CheckoutStatus(file.id))) + " v" +
                    std::to_string(file.versionNumber) + " " + database->Content(file.id));
    }
    EXPECT_EQ(states.size(), 1u) << ::testing::PrintToString(states);
    if (states.size() != 1) ++partial;
    // A state starts with the check-out status as a number, so this test depends on the numeric
    // values of TCheckoutStatus.
    const bool nowOut = states.begin()->front() == '2';
    (nowOut ? checkedOutStates : checkedInStates)++;
  }
  EXPECT_EQ(partial, 0);
  // The kills hit both commands, not only their starts or ends.
  EXPECT_GT(checkedOutStates, 0);
  // Both end states have to occur; if every kill came too early, the files would never change
  // state and the test would prove nothing.
  EXPECT_GT(checkedInStates, 0);
}

}  // namespace
}  // namespace sstest
