// Benchmarks of SourceSafe as the add-in uses it (activation and the automation interface):
//   LookupAndIsCheckedOut  VSSItem(path) then IsCheckedOut, on random files of 100,000
//   SqliteLookup           its floor: one SQLite statement reading the same file's row and
//                          check-out state on a connection of its own
//   GetAgainstCp           Get of 1,000 and of 10,000 files of 10 KB into an empty folder, and
//                          cp -R of the same files, taking turns; the medians of the pairs'
//                          ratios (wall and CPU time) are printed last, with the cost per file
//                          of each (cp's process start taken out).
// Run from the release build: bin/bench_ssapi [--work DIR] [--benchmark_repetitions=5]
// --work keeps the databases in DIR and uses them again on the next run (making them takes
// minutes); without it they go into a temporary folder removed at exit.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "support/ItemDatabase.h"
#include "support/Median.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "win/Drives.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace ssapi;

constexpr int kProjects = qrv::bench::kItemProjects;
constexpr int kFilesPerProject = qrv::bench::kItemFilesPerProject;
constexpr int kGetCounts[] = {1000, 10000};
constexpr std::size_t kGetFileSize = 10 * 1024;

fs::path root;
std::string ini;

std::string Win(const fs::path& host) { return win::ToWindowsPath(host); }

std::string Name(int i) { return qrv::bench::ItemName(i); }

// The Get sets besides the 100,000 items: projects of 1,000 and 10,000 files of 10 KB, each also
// in a folder for cp.
void AddGetSets(sourcesafe::TDatabase& engine) {
  std::mt19937 random(7);
  for (int count : kGetCounts) {
    fs::path getSource = root / ("getsource" + std::to_string(count));
    fs::create_directories(getSource);
    auto project = engine.NewProject(engine.Root().id, "Get" + std::to_string(count), "");
    for (int f = 0; f < count; ++f) {
      std::string content;
      while (content.size() < kGetFileSize) content += "line " + std::to_string(random()) + "\n";
      content.resize(kGetFileSize);
      std::ofstream(getSource / Name(f), std::ios::binary) << content;
      engine.AddFile(project.id, (getSource / Name(f)).string(), {});
    }
  }
}

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  run.LayOutWindows();
  ini = Win(root / "db" / "srcsafe.ini");
  run.MakeOnce("complete", [] { return qrv::bench::MakeItemDatabase(root, AddGetSets); });
  fs::create_directories(root / "getsource0");  // cp of nothing: its start alone (TimedCopy)
}

std::vector<std::string> RandomSpecs() {
  std::mt19937 random(1);
  std::vector<std::string> specs;
  for (int i = 0; i < 4096; ++i)
    specs.push_back("$/P" + std::to_string(random() % kProjects) + "/" +
                    Name(static_cast<int>(random() % kFilesPerProject)));
  return specs;
}

void LookupAndIsCheckedOut(benchmark::State& state) {
  auto database = CreateVSSDatabase();
  database->Open(ini, "Admin", "");
  const std::vector<std::string> specs = RandomSpecs();
  std::size_t next = 0;
  int checkedOut = 0;
  for (auto _ : state) {
    auto item = database->VSSItem(specs[next++ % specs.size()], false);
    checkedOut += item->IsCheckedOut() != VSSFILE_NOTCHECKEDOUT;
  }
  benchmark::DoNotOptimize(checkedOut);
  state.SetItemsProcessed(state.iterations());
}

// The floor: the same file's row and its check-out state in one prepared statement, each run in
// its own read transaction, as a client of SQLite without any caching would do it.
void SqliteLookup(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((root / "db" / "ssdata.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK)
    std::abort();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT e.id, COUNT(c.user) FROM entries p JOIN entries e ON e.parent = "
                         "p.id LEFT JOIN checkouts c ON c.physical = e.physical WHERE p.parent = "
                         "1 AND p.fold = ? AND e.fold = ?",
                         -1, &stmt, nullptr) != SQLITE_OK)
    std::abort();
  // Names are matched by their folded form, which has an index (these names are ASCII).
  std::vector<std::pair<std::string, std::string>> specs;
  for (std::string spec : RandomSpecs()) {
    for (char& c : spec) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t slash = spec.find('/', 2);
    specs.emplace_back(spec.substr(2, slash - 2), spec.substr(slash + 1));
  }
  std::size_t next = 0;
  std::int64_t checkedOut = 0;
  for (auto _ : state) {
    const auto& [project, file] = specs[next++ % specs.size()];
    sqlite3_bind_text(stmt, 1, project.data(), static_cast<int>(project.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, file.data(), static_cast<int>(file.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_int64(stmt, 0) == 0) std::abort();
    checkedOut += sqlite3_column_int64(stmt, 1);
    sqlite3_reset(stmt);
  }
  benchmark::DoNotOptimize(checkedOut);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}

fs::path FreshTarget() {
  fs::path target = root / "target";
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(target, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(target, ignored);
  // The deleted files' write-back and journal work is done before the next run is timed, so that
  // it does not fall on whichever run comes next.
  ::sync();
  return target;
}

// User and system CPU time used so far by this process (self) or by its waited-for children, in
// milliseconds. Wall times on a shared machine depend on the load; the CPU times of Get and of cp
// say how much work each does.
double CpuMs(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct TRunTimes {
  double wallMs = 0;
  double cpuMs = 0;
};

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Get of every file of the project into an empty folder, as the add-in's Get does it.
TRunTimes TimedGet(IVSSItem& project) {
  fs::path target = FreshTarget();
  fs::create_directories(target);
  const std::string folder = Win(target);
  const double cpu = CpuMs(RUSAGE_SELF);
  const double wall = NowMs();
  auto items = project.Items(false);
  for (int i = 1; i <= items->Count(); ++i) {
    auto item = items->Item(i);
    std::string local = folder + "\\" + item->Name();
    item->Get(local, 0);
  }
  return {NowMs() - wall, CpuMs(RUSAGE_SELF) - cpu};
}

// cp -R of the same files (count 0: of an empty folder, which is cp's start and end alone) into
// an empty folder; its CPU time is the child's.
TRunTimes TimedCopy(int count) {
  std::string source = (root / ("getsource" + std::to_string(count))).string();
  std::string target = FreshTarget().string();
  std::vector<char*> argv = {const_cast<char*>("cp"), const_cast<char*>("-R"), source.data(),
                             target.data(), nullptr};
  const double cpu = CpuMs(RUSAGE_CHILDREN);
  const double wall = NowMs();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return {NowMs() - wall, CpuMs(RUSAGE_CHILDREN) - cpu};
}

using qrv::bench::Median;

// Get and cp of the same files take turns within each iteration, the order swapped every time,
// so that both meet the same moment's load on a shared machine. The time is Get's; the counters
// are the medians of Get's and cp's times and of the pairs' ratios (wall and CPU time).
// cp pays a process start that Get, a call, does not: a few milliseconds, a tenth of its time for
// 1,000 files and a hundredth for 10,000, so the plain ratio grows with the count even where
// both cost the same per file. Each turn therefore also times cp of an empty folder, and
// net_ratio compares Get with cp's time less that start: the cost per file of each.
void GetAgainstCp(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto database = CreateVSSDatabase();
  database->Open(ini, "Admin", "");
  auto project = database->VSSItem("$/Get" + std::to_string(count), false);
  std::vector<double> getMs, copyMs, startMs, ratios, cpuRatios, netRatios;
  bool getFirst = true;
  for (auto _ : state) {
    TRunTimes get, copy;
    if (getFirst) get = TimedGet(*project);
    copy = TimedCopy(count);
    const TRunTimes start = TimedCopy(0);
    if (!getFirst) get = TimedGet(*project);
    getFirst = !getFirst;
    state.SetIterationTime(get.wallMs / 1e3);
    getMs.push_back(get.wallMs);
    copyMs.push_back(copy.wallMs);
    startMs.push_back(start.wallMs);
    ratios.push_back(get.wallMs / copy.wallMs);
    cpuRatios.push_back(get.cpuMs / copy.cpuMs);
    netRatios.push_back(get.wallMs / std::max(copy.wallMs - start.wallMs, 1e-3));
  }
  state.counters["get_ms"] = Median(getMs);  // the time is the mean, which one slow run moves
  state.counters["cp_ms"] = Median(copyMs);
  state.counters["cp_start_ms"] = Median(startMs);
  state.counters["ratio"] = Median(ratios);
  state.counters["cpu_ratio"] = Median(cpuRatios);
  state.counters["net_ratio"] = Median(netRatios);
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(LookupAndIsCheckedOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(SqliteLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetAgainstCp)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
BENCHMARK(GetAgainstCp)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(10.0);

// Prints the runs as usual, then Get's ratios to cp and their costs per file, and the look-up's
// ratio to SQLite.
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    for (int count : kGetCounts) {
      const std::string name = "GetAgainstCp/" + std::to_string(count);
      if (!Has(name)) continue;
      std::printf("Get / cp of %d files of 10 KB: %.2f (CPU time: %.2f; medians of pairs)\n", count,
                  Counter(name, "ratio"), Counter(name, "cpu_ratio"));
      const double start = Counter(name, "cp_start_ms");
      std::printf("  per file: Get %.1f us, cp %.1f us after its start of %.1f ms; ratio %.2f\n",
                  Counter(name, "get_ms") * 1e3 / count,
                  (Counter(name, "cp_ms") - start) * 1e3 / count, start,
                  Counter(name, "net_ratio"));
    }
    if (Has("LookupAndIsCheckedOut") && Has("SqliteLookup"))
      std::printf("Look-up and IsCheckedOut / SQLite point look-up: %.2f\n",
                  Time("LookupAndIsCheckedOut") / Time("SqliteLookup"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  return qrv::bench::RunBenchmarks(argc, argv, "ssapi", Prepare, reporter, FreshTarget);
}
