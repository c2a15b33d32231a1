// Benchmarks of SourceSafe as the add-in uses it (activation and the automation interface):
//   LookupAndIsCheckedOut  VSSItem(path) then IsCheckedOut, on random files of 100,000
//   GetFiles / CopyFiles   Get of 1,000 files of 10 KB into an empty folder, and cp -R of the
//                          same files in the same run; the ratio of the medians is printed last.
// Run from the release build: bin/bench_ssapi [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Module.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace ssapi;

constexpr int kProjects = 100;
constexpr int kFilesPerProject = 1000;  // 100,000 items
constexpr int kGetFiles = 1000;
constexpr std::size_t kGetFileSize = 10 * 1024;

fs::path root;
std::string ini;

std::string Win(const fs::path& host) { return win::ToWindowsPath(host); }

std::string Name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%05d.pas", i);
  return name;
}

void Prepare() {
  std::string pattern = (fs::temp_directory_path() / "qrv-bench-ssapi-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  root = pattern;
  win::SetEnvironmentPrefix(root / "prefix");
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  win::HMODULE server = win::LoadLibrary(Win(bin / "SSAPI.DLL"));
  auto registerServer =
      reinterpret_cast<DllRegisterServerProc>(win::GetProcAddress(server, "DllRegisterServer"));
  if (!registerServer || registerServer() != S_OK) std::abort();

  auto started = std::chrono::steady_clock::now();
  sourcesafe::TDatabase::Create(root / "db");
  ini = Win(root / "db" / "srcsafe.ini");
  // The large database is filled through the engine directly: faster, same data.
  auto engine = sourcesafe::TDatabase::Open(root / "db", "Admin", "");
  fs::path source = root / "source";
  fs::create_directories(source);
  for (int p = 0; p < kProjects; ++p) {
    auto project = engine->NewProject(engine->Root().id, "P" + std::to_string(p), "");
    for (int f = 0; f < kFilesPerProject; ++f) {
      fs::path file = source / Name(f);
      fs::remove(file);  // a new file each time: cheaper than truncating one
      std::ofstream(file) << "unit " << p << " " << f << "\n";
      engine->AddFile(project.id, file.string(), {});
    }
    // Every 50th file of each project is checked out by someone.
    for (int f = 0; f < kFilesPerProject; f += 50) {
      auto item = engine->Lookup("$/P" + std::to_string(p) + "/" + Name(f));
      sourcesafe::TCheckoutOptions options;
      options.getLocalCopy = false;
      engine->Checkout(item.id, (root / "co" / Name(f)).string(), options);
    }
  }
  // The Get set: 1,000 files of 10 KB.
  fs::path getSource = root / "getsource";
  fs::create_directories(getSource);
  auto project = engine->NewProject(engine->Root().id, "Get", "");
  std::mt19937 random(7);
  for (int f = 0; f < kGetFiles; ++f) {
    std::string content;
    while (content.size() < kGetFileSize) content += "line " + std::to_string(random()) + "\n";
    content.resize(kGetFileSize);
    std::ofstream(getSource / Name(f), std::ios::binary) << content;
    engine->AddFile(project.id, (getSource / Name(f)).string(), {});
  }
  std::fprintf(stderr, "database of %d items made in %.1f s\n", kProjects * kFilesPerProject,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

void LookupAndIsCheckedOut(benchmark::State& state) {
  auto database = CreateVSSDatabase();
  database->Open(ini, "Admin", "");
  std::mt19937 random(1);
  std::vector<std::string> specs;
  for (int i = 0; i < 4096; ++i)
    specs.push_back("$/P" + std::to_string(random() % kProjects) + "/" +
                    Name(static_cast<int>(random() % kFilesPerProject)));
  std::size_t next = 0;
  int checkedOut = 0;
  for (auto _ : state) {
    auto item = database->VSSItem(specs[next++ % specs.size()], false);
    checkedOut += item->IsCheckedOut() != VSSFILE_NOTCHECKEDOUT;
  }
  benchmark::DoNotOptimize(checkedOut);
  state.SetItemsProcessed(state.iterations());
}

fs::path FreshTarget() {
  fs::path target = root / "target";
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(target, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(target, ignored);
  return target;
}

void GetFiles(benchmark::State& state) {
  auto database = CreateVSSDatabase();
  database->Open(ini, "Admin", "");
  auto project = database->VSSItem("$/Get", false);
  for (auto _ : state) {
    state.PauseTiming();
    fs::path target = FreshTarget();
    fs::create_directories(target);
    std::string folder = Win(target);
    state.ResumeTiming();
    auto items = project->Items(false);
    for (int i = 1; i <= items->Count(); ++i) {
      auto item = items->Item(i);
      std::string local = folder + "\\" + item->Name();
      item->Get(local, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * kGetFiles);
}

void CopyFiles(benchmark::State& state) {
  std::string source = (root / "getsource").string();
  for (auto _ : state) {
    state.PauseTiming();
    std::string target = FreshTarget().string();
    state.ResumeTiming();
    std::vector<char*> argv = {const_cast<char*>("cp"), const_cast<char*>("-R"), source.data(),
                               target.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kGetFiles);
}

BENCHMARK(LookupAndIsCheckedOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(CopyFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Prints the runs as usual and remembers the medians (or the single runs) for the ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (times_.count("GetFiles") && times_.count("CopyFiles"))
      std::printf("Get / cp of %d files of 10 KB: %.2f\n", kGetFiles,
                  times_["GetFiles"] / times_["CopyFiles"]);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Prepare();
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root, ignored);
  return 0;
}
