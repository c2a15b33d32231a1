// The item of the IDE's current file and its SourceSafe state, as the editor's panel asks for them
// after every paint, through the add-in's item model and through the automation interface alone:
//   ItemOfCurrentFile     TQRVActiveFiles::GetCurrentItem + GetFileState, the same file each time
//   LookupOfCurrentFile   its floor: VSSItem + IsCheckedOut of that file's path
//   ItemOfSwitchedFile    the editor switches to the next of 64 open files before each paint
//   LookupOfSwitchedFile  its floor on the same 64 paths
// Run from the release build: bin/bench_items [--work DIR] [--benchmark_repetitions=5]
// --work keeps the database in DIR (the one bench_ssapi makes there is used as it is).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "hostide/HostVariant.h"
#include "hostide/Ide.h"
#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/EnvironmentVariables.h"
#include "win/Module.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProjects = 100;
constexpr int kFilesPerProject = 1000;  // 100,000 items
constexpr int kOpenFiles = 64;
constexpr int kProject = 7;  // the IDE's project: $/P7 in C:\Work\P7

fs::path root;
bool keepRoot = false;

std::string Name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%05d.pas", i);
  return name;
}

void MakeDatabase() {
  auto started = std::chrono::steady_clock::now();
  sourcesafe::TDatabase::Create(root / "db");
  auto engine = sourcesafe::TDatabase::Open(root / "db", "Admin", "");
  fs::path source = root / "source";
  fs::create_directories(source);
  for (int p = 0; p < kProjects; ++p) {
    auto project = engine->NewProject(engine->Root().id, "P" + std::to_string(p), "");
    for (int f = 0; f < kFilesPerProject; ++f) {
      fs::path file = source / Name(f);
      fs::remove(file);
      std::ofstream(file) << "unit " << p << " " << f << "\n";
      engine->AddFile(project.id, file.string(), {});
    }
    for (int f = 0; f < kFilesPerProject; f += 50) {
      auto item = engine->Lookup("$/P" + std::to_string(p) + "/" + Name(f));
      sourcesafe::TCheckoutOptions options;
      options.getLocalCopy = false;
      engine->Checkout(item.id, (root / "co" / Name(f)).string(), options);
    }
  }
  std::ofstream(root / "items-complete") << "1\n";
  std::fprintf(stderr, "database of %d items made in %.1f s\n", kProjects * kFilesPerProject,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

// The files the editor has open: kOpenFiles random files of the project, in a fixed order.
std::vector<int> OpenFileNumbers() {
  std::mt19937 random(1);
  std::vector<int> numbers;
  for (int i = 0; i < kOpenFiles; ++i)
    numbers.push_back(static_cast<int>(random() % kFilesPerProject));
  return numbers;
}

std::string Folder() { return "C:\\Work\\P" + std::to_string(kProject) + "\\"; }

void Prepare(const char* work) {
  if (work) {
    root = fs::absolute(work);
    keepRoot = true;
    fs::create_directories(root);
  } else {
    std::string pattern = (fs::temp_directory_path() / "qrv-bench-items-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
  }
  fs::create_directories(root / "prefix" / "drive_c");
  win::SetEnvironmentPrefix(root / "prefix");
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  win::HMODULE server = win::LoadLibrary(win::ToWindowsPath(bin / "SSAPI.DLL"));
  auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
      win::GetProcAddress(server, "DllRegisterServer"));
  if (!registerServer || registerServer() != ssapi::S_OK) std::abort();
  if (!fs::exists(root / "complete") && !fs::exists(root / "items-complete")) {
    std::error_code ignored;
    fs::remove_all(root / "db", ignored);
    MakeDatabase();
  }
  // The IDE's project and its open units, tied to $/P7.
  const fs::path folder = win::ToHostPath(Folder());
  fs::create_directories(folder);
  const std::string name = "P" + std::to_string(kProject);
  std::ofstream(folder / (name + ".dpr"), std::ios::binary)
      << "program " << name << ";\r\n\r\nbegin\r\nend.\r\n";
  std::ofstream(folder / "vss.qrv", std::ios::binary)
      << "[" << name << ".dpr]\r\nSCPATH=$/" << name
      << "\r\nSCDB=" << win::ToWindowsPath(root / "db" / "srcsafe.ini") << "\r\n";
  for (int number : OpenFileNumbers())
    std::ofstream(folder / Name(number), std::ios::binary) << "unit u;\r\n";
  win::SetEnvironmentVariable("SSUSER", std::string("Admin"));
  win::SetEnvironmentVariable("SSPWD", std::string());
}

// The IDE with the project and its units open, and the client's two trackers.
struct TEditor {
  hostide::TIde ide{*hostide::FindHostVariant("D3")};
  std::unique_ptr<qrv::TQRVActiveProjects> projects;
  std::unique_ptr<qrv::TQRVActiveFiles> files;
  std::vector<std::string> open;

  TEditor() {
    qrv::QRVGlobals()->ToolServices = ide.ToolServices();
    if (!ide.OpenProject(Folder() + "P" + std::to_string(kProject) + ".dpr")) std::abort();
    for (int number : OpenFileNumbers()) {
      open.push_back(Folder() + Name(number));
      if (!ide.OpenFile(open.back())) std::abort();
    }
    projects = qrv::QRVFactory()->CreateActiveProjects();
    files = qrv::QRVFactory()->CreateActiveFiles(projects.get());
    ide.SetCurrentFile(open.front());
    qrv::TQRVItem* item = files->GetCurrentItem();
    if (!item || !item->IsInSourceControl()) {
      std::fprintf(stderr, "the editor's file is not found in SourceSafe\n");
      std::abort();
    }
  }
  ~TEditor() {
    files.reset();
    projects.reset();
    qrv::QRVGlobals()->ToolServices = nullptr;
  }
  ssapi::ComPtr<ssapi::IVSSDatabase> Database() {
    return projects->GetCurrentProject()->GetDatabase();
  }
  std::vector<std::string> Specs() {
    std::vector<std::string> specs;
    for (int number : OpenFileNumbers())
      specs.push_back("/P" + std::to_string(kProject) + "/" + Name(number));
    return specs;
  }
};

void ItemOfCurrentFile(benchmark::State& state) {
  TEditor editor;
  int checkedOut = 0;
  for (auto _ : state) {
    qrv::TQRVItem* item = editor.files->GetCurrentItem();
    checkedOut += qrv::GetFileState(*item) == qrv::TQRVFileState::CheckedOutOther;
  }
  benchmark::DoNotOptimize(checkedOut);
  state.SetItemsProcessed(state.iterations());
}

void LookupOfCurrentFile(benchmark::State& state) {
  TEditor editor;
  auto database = editor.Database();
  const std::string spec = editor.Specs().front();
  int checkedOut = 0;
  for (auto _ : state) {
    auto item = database->VSSItem(spec, false);
    checkedOut += item->IsCheckedOut() != ssapi::VSSFILE_NOTCHECKEDOUT;
  }
  benchmark::DoNotOptimize(checkedOut);
  state.SetItemsProcessed(state.iterations());
}

void ItemOfSwitchedFile(benchmark::State& state) {
  TEditor editor;
  std::size_t next = 0;
  int checkedOut = 0;
  for (auto _ : state) {
    editor.ide.SetCurrentFile(editor.open[next++ % editor.open.size()]);
    qrv::TQRVItem* item = editor.files->GetCurrentItem();
    checkedOut += qrv::GetFileState(*item) == qrv::TQRVFileState::CheckedOutOther;
  }
  benchmark::DoNotOptimize(checkedOut);
  state.SetItemsProcessed(state.iterations());
}

void LookupOfSwitchedFile(benchmark::State& state) {
  TEditor editor;
  auto database = editor.Database();
  const std::vector<std::string> specs = editor.Specs();
  std::size_t next = 0;
  int checkedOut = 0;
  for (auto _ : state) {
    auto item = database->VSSItem(specs[next++ % specs.size()], false);
    checkedOut += item->IsCheckedOut() != ssapi::VSSFILE_NOTCHECKEDOUT;
  }
  benchmark::DoNotOptimize(checkedOut);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ItemOfCurrentFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookupOfCurrentFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(ItemOfSwitchedFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookupOfSwitchedFile)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and the ratio of each pair's medians (or single runs) last.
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
    for (const char* pair : {"CurrentFile", "SwitchedFile"}) {
      const std::string item = std::string("ItemOf") + pair;
      const std::string lookup = std::string("LookupOf") + pair;
      if (times_.count(item) && times_.count(lookup))
        std::printf("%s: %.0f/s through the item model, %.0f/s look-up alone, ratio %.2f\n",
                    item.c_str(), 1e6 / times_[item], 1e6 / times_[lookup],
                    times_[item] / times_[lookup]);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  const char* work = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--work") work = argv[i + 1];
  Prepare(work);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  qrv::DestroySingletonRegistry();
  if (keepRoot) return 0;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root, ignored);
  return 0;
}
