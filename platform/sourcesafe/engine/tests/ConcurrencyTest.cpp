// Several client processes on one database at once, and clients killed in the middle of their work.
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "SourceSafeFixture.h"
#include "win/Process.h"

namespace sstest {
namespace {

using namespace ssapi;

// Starts ssapi_worker processes against the fixture's database, then logs in again and compares
// the stored versions with what the workers must have written. One test lets the workers finish
// and accounts for every version by number and text. The other terminates them at varying moments
// and accepts a file only if its content is whole. Both run IntegrityCheck on the SQLite file
// after the workers have been waited for and before that new login. The expected texts are rebuilt
// here, so their wording must match what the worker writes.
constexpr int kWorkers = 8;
constexpr int kCycles = 200;
constexpr int kKilled = 100;
constexpr int kKilledAtOnce = 4;

std::string IntegrityCheck(const fs::path& dataFile) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    return "cannot open";
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// The workers run without the leak check: its tracer can crash at exit on a loaded machine, and
// leaks of the same code paths are checked by the single-process tests.
std::unique_ptr<win::TProcess> StartWorker(const std::string& arguments) {
  win::TStartupInfo startup;
  startup.environment["ASAN_OPTIONS"] = "detect_leaks=0:detect_stack_use_after_return=0";
  // The arguments go into the command line as they are, so callers must quote paths themselves.
  return win::TProcess::Start(
      win::QuoteArgument(Win(BinDir() / "ssapi_worker.exe")) + " " + arguments, startup);
}

class ConcurrencyTest : public SourceSafeTest {
 protected:
  // Reuses one scratch file for all versions. VSSFLAG_REPREPLACE lets a later Get overwrite the
  // copy left by the one before.
  std::string GetVersion(const ComPtr<IVSSItem>& file, int number) {
    std::string out = LocalPath("check.txt");
    file->Version(number)->Get(out, VSSFLAG_REPREPLACE);
    return ReadLocal(out);
  }
};

// Each worker has its own user, working folder and file, and all of them share shared.txt. The own
// files show that no check-in is lost under load, the shared file that competing check-ins neither
// overwrite nor repeat one another.
TEST_F(ConcurrencyTest, EightProcessesCheckingInAtOnceLoseNoVersion) {
  auto admin = Login("Admin");
  auto project = MakeProject(admin, "Stress");
  AddFile(project, "Stress/shared.txt", "initial\n");
  for (int i = 0; i < kWorkers; ++i) {
    std::string user = "w" + std::to_string(i);
    AddUser(user);
    AddFile(project, "Stress/" + user + ".txt", "initial\n");
    Login(user)->VSSItem("$/Stress", false)->SetLocalSpec(LocalPath(user));
  }

  std::vector<std::unique_ptr<win::TProcess>> workers;
  for (int i = 0; i < kWorkers; ++i)
    workers.push_back(StartWorker("cycles " + win::QuoteArgument(ini_) + " " + std::to_string(i) +
                                  " " + std::to_string(kCycles) + " " +
                                  win::QuoteArgument(LocalPath("result" + std::to_string(i)))));
  // Every worker must have ended before the checks, because the result files and version counts
  // are final only then.
  for (auto& worker : workers) {
    ASSERT_EQ(worker->Wait(300000), win::WAIT_OBJECT_0);
    EXPECT_EQ(worker->ExitCode(), 0u);
  }

  EXPECT_EQ(IntegrityCheck(root_ / "db" / "ssdata.db"), "ok");
  auto database = Login("Admin");
  int sharedTotal = 0;
  std::multiset<std::string> expectedShared;
  for (int i = 0; i < kWorkers; ++i) {
    SCOPED_TRACE("worker " + std::to_string(i));
    auto own = database->VSSItem("$/Stress/w" + std::to_string(i) + ".txt", false);
    // Adding the file made version 1, so 200 cycles end at version 201, and cycle k is stored as
    // version k + 2.
    ASSERT_EQ(own->VersionNumber(), kCycles + 1);
    EXPECT_EQ(own->IsCheckedOut(), VSSFILE_NOTCHECKEDOUT);
    for (int k = 0; k < kCycles; ++k)
      ASSERT_EQ(GetVersion(own, k + 2),
                "worker " + std::to_string(i) + " cycle " + std::to_string(k) + "\n");
    // The worker's result file holds how many check-ins of shared.txt it got through, which varies
    // from run to run.
    int shared = std::stoi(ReadLocal(LocalPath("result" + std::to_string(i))));
    sharedTotal += shared;
    for (int n = 0; n < shared; ++n)
      expectedShared.insert("worker " + std::to_string(i) + " shared " + std::to_string(n) + "\n");
  }
  auto shared = database->VSSItem("$/Stress/shared.txt", false);
  EXPECT_GT(sharedTotal, 0);
  ASSERT_EQ(shared->VersionNumber(), sharedTotal + 1);
  std::multiset<std::string> actualShared;
  for (int v = 2; v <= sharedTotal + 1; ++v) actualShared.insert(GetVersion(shared, v));
  // The order in which workers reached the shared file is unknown, so versions are compared as a
  // multiset. Unlike a set, it also shows a text that was stored twice in place of another.
  EXPECT_EQ(actualShared, expectedShared);
}

// Repeats one line until the text has at least 8192 bytes. For worker 7, iteration 12 the line has
// 22 bytes, so 373 lines give 8206 bytes.
std::string KillContent(int index, int n) {
  std::string line = "worker " + std::to_string(index) + " iteration " + std::to_string(n) + "\n";
  std::string content;
  while (content.size() < 8192) content += line;
  return content;
}

// The content is "initial" or one that the worker checked in, never a mixture or a part.
bool IsCheckedInContent(int index, const std::string& content) {
  if (content == "initial\n") return true;
  std::string prefix = "worker " + std::to_string(index) + " iteration ";
  if (content.rfind(prefix, 0) != 0) return false;
  std::size_t end = content.find('\n');
  // The first line names the iteration, and the whole text is rebuilt from it. A cut-off text or
  // one with lines of two iterations therefore fails the comparison; a number that cannot be read
  // becomes 0 and is refused.
  int n = std::atoi(content.substr(prefix.size(), end - prefix.size()).c_str());
  return n >= 1 && content == KillContent(index, n);
}

TEST_F(ConcurrencyTest, ProcessesKilledWhileCheckingInLeaveASoundDatabase) {
  auto admin = Login("Admin");
  auto project = MakeProject(admin, "Kill");
  for (int i = 0; i < kKilled; ++i)
    AddFile(project, "Kill/k" + std::to_string(i) + ".txt", "initial\n");

  // The fixed seed repeats the same delays in each run, though the point a worker has reached when
  // it is killed still varies.
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> delayMs(0, 120);
  for (int first = 0; first < kKilled; first += kKilledAtOnce) {
    std::vector<std::unique_ptr<win::TProcess>> wave;
    for (int i = first; i < first + kKilledAtOnce && i < kKilled; ++i)
      wave.push_back(StartWorker("killable " + win::QuoteArgument(ini_) + " " + std::to_string(i)));
    // The workers of a wave are killed one after another, so the later ones go on working through
    // the delays and deaths of the earlier ones.
    for (auto& worker : wave) {
      ASSERT_EQ(worker->WaitForInputIdle(60000), 0u);
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
      worker->Terminate(9);
      worker->Wait(10000);
    }
  }

  EXPECT_EQ(IntegrityCheck(root_ / "db" / "ssdata.db"), "ok");
  auto database = Login("Admin");
  for (int i = 0; i < kKilled; ++i) {
    SCOPED_TRACE("worker " + std::to_string(i));
    auto file = database->VSSItem("$/Kill/k" + std::to_string(i) + ".txt", false);
    EXPECT_GE(file->VersionNumber(), 2);  // each got at least one check-in through
    std::string latest = LocalPath("latest.txt");
    file->Get(latest, VSSFLAG_REPREPLACE);
    EXPECT_TRUE(IsCheckedInContent(i, ReadLocal(latest)));
    // The worker's local copy is whole too (the engine writes it under a temporary name).
    EXPECT_TRUE(IsCheckedInContent(i, ReadLocal(file->LocalSpec())));
  }
}

}  // namespace
}  // namespace sstest
