// The item of the IDE's current file and its SourceSafe state, as the editor's panel asks for them
// after every paint, through the add-in's item model and through the automation interface alone:
//   ItemOfCurrentFile     TQRVActiveFiles::GetCurrentItem + GetFileState, the same file each time
//   LookupOfCurrentFile   its floor: VSSItem + IsCheckedOut of that file's path
//   ItemOfSwitchedFile    the editor switches to the next of 64 open files before each paint
//   LookupOfSwitchedFile  its floor on the same 64 paths
// Run from the release build: bin/bench_items [--work DIR] [--benchmark_repetitions=5]
// --work keeps the database in DIR (the one bench_ssapi makes there is used as it is).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "support/ItemDatabase.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "support/TiedProject.h"
#include "win/Drives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerProject = qrv::bench::kItemFilesPerProject;
constexpr int kOpenFiles = 64;
constexpr int kProject = 7;  // the IDE's project: $/P7 in C:\Work\P7

fs::path root;

std::string Name(int i) { return qrv::bench::ItemName(i); }

// The files the editor has open: kOpenFiles random files of the project, in a fixed order.
std::vector<int> OpenFileNumbers() {
  std::mt19937 random(1);
  std::vector<int> numbers;
  for (int i = 0; i < kOpenFiles; ++i)
    numbers.push_back(static_cast<int>(random() % kFilesPerProject));
  return numbers;
}

std::string Folder() { return "C:\\Work\\P" + std::to_string(kProject) + "\\"; }

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  qrv::bench::PrepareItemDatabase(run);
  // The IDE's project and its open units, tied to $/P7.
  const fs::path folder = win::ToHostPath(Folder());
  qrv::bench::WriteTiedProject(folder, "P" + std::to_string(kProject), root / "db" / "srcsafe.ini");
  for (int number : OpenFileNumbers())
    std::ofstream(folder / Name(number), std::ios::binary) << "unit u;\r\n";
  qrv::bench::LogInAsAdmin();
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
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    for (const char* pair : {"CurrentFile", "SwitchedFile"}) {
      const std::string item = std::string("ItemOf") + pair;
      const std::string lookup = std::string("LookupOf") + pair;
      if (Has(item) && Has(lookup))
        std::printf("%s: %.0f/s through the item model, %.0f/s look-up alone, ratio %.2f\n",
                    item.c_str(), 1e6 / Time(item), 1e6 / Time(lookup), Time(item) / Time(lookup));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  return qrv::bench::RunBenchmarks(argc, argv, "items", Prepare, reporter,
                                   qrv::DestroySingletonRegistry);
}
