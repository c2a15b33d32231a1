// The SourceSafe explorer on a database of 100,000 items: 20 projects of 5,000 files each; in the
// one the explorer opens ($/P7) every 50th file is checked out, every 100th deleted and every 250th
// shared with $/Links.
//   OpenExplorer      the form factory's explorer made and shown on $/P7 (tree, title, the list of
//                     its 5,000 files with their states, check-outs and links), then freed
//   SortByColumn/N    the filled list sorted by column N (0 Name ... 5 Date), coming from another
//                     column each time
//   WalkProject       the peer: the automation calls the list stands on, without a window
// Run from the release build: bin/bench_explorer [--work DIR] [--benchmark_repetitions=5]
// --work keeps the database in DIR between runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/core/Singleton.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/viewers/TFrmExplorer.h"
#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "vcl/Forms.h"
#include "win/Drives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProjects = 20;
constexpr int kFilesPerProject = 5000;  // 100,000 items
constexpr int kOpened = 7;
const std::string kOpenedPath = "/P" + std::to_string(kOpened);

fs::path root;

std::string Name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%05d.pas", i);
  return name;
}

std::string MakeDatabase() {
  sourcesafe::TDatabase::Create(root / "db");
  auto engine = sourcesafe::TDatabase::Open(root / "db" / "srcsafe.ini", "Admin", "");
  fs::path source = root / "source";
  fs::create_directories(source);
  for (int p = 0; p < kProjects; ++p) {
    sourcesafe::TBatch batch(*engine);
    auto project = engine->NewProject(engine->Root().id, "P" + std::to_string(p), "");
    for (int f = 0; f < kFilesPerProject; ++f) {
      fs::path file = source / Name(f);
      fs::remove(file);
      std::ofstream(file) << "unit " << p << " " << f << "\n";
      engine->AddFile(project.id, file.string(), {});
    }
    batch.Commit();
  }
  sourcesafe::TBatch batch(*engine);
  auto links = engine->NewProject(engine->Root().id, "Links", "");
  for (int f = 0; f < kFilesPerProject; ++f) {
    auto item = engine->Lookup("$" + kOpenedPath + "/" + Name(f));
    if (f % 100 == 1) {
      engine->SetDeleted(item.id, true);
    } else if (f % 50 == 0) {
      sourcesafe::TCheckoutOptions options;
      options.getLocalCopy = false;
      engine->Checkout(item.id, (root / "co" / Name(f)).string(), options);
    } else if (f % 250 == 3) {
      engine->Share(item.id, links.id, 0, false, "");
    }
  }
  batch.Commit();
  return "database of " + std::to_string(kProjects * kFilesPerProject) + " items";
}

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  run.LayOutWindows();
  run.MakeOnce("explorer-complete", MakeDatabase);
}

ssapi::ComPtr<ssapi::IVSSDatabase> OpenDatabase() {
  auto database = ssapi::CreateVSSDatabase();
  database->Open(win::ToWindowsPath(root / "db" / "srcsafe.ini"), "Admin", "");
  return database;
}

void OpenExplorer(benchmark::State& state) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database = OpenDatabase();
  int rows = 0;
  for (auto _ : state) {
    qrv::TFrmExplorer* explorer = qrv::QRVFormFactory()->CreateFrmExplorer(database, kOpenedPath);
    explorer->Show();
    vcl::Application()->ProcessMessages();
    rows = explorer->lvFileList->Items()->Count();
    state.PauseTiming();
    qrv::TFormDeleter()(explorer);
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}

void SortByColumn(benchmark::State& state) {
  const int column = static_cast<int>(state.range(0));
  qrv::TFrmExplorer* explorer =
      qrv::QRVFormFactory()->CreateFrmExplorer(OpenDatabase(), kOpenedPath);
  explorer->Show();
  vcl::Application()->ProcessMessages();
  for (auto _ : state) {
    state.PauseTiming();
    explorer->SortByColumn((column + 1) % qrv::TFrmExplorer::ColumnCount);
    state.ResumeTiming();
    explorer->lvFileList->OnColumnClick(explorer->lvFileList,
                                        explorer->lvFileList->Columns()->Items(column));
    vcl::Application()->ProcessMessages();
  }
  state.counters["rows"] = explorer->lvFileList->Items()->Count();
  qrv::TFormDeleter()(explorer);
}

void WalkProject(benchmark::State& state) {
  ssapi::ComPtr<ssapi::IVSSDatabase> database = OpenDatabase();
  int files = 0;
  for (auto _ : state) {
    files = 0;
    ssapi::ComPtr<ssapi::IVSSItems> children =
        database->VSSItem("$" + kOpenedPath, false)->Items(true);
    const int count = children->Count();
    for (int i = 1; i <= count; ++i) {
      ssapi::ComPtr<ssapi::IVSSItem> child = children->Item(i);
      if (child->Type() != ssapi::VSSITEM_FILE) continue;
      ++files;
      benchmark::DoNotOptimize(child->Name());
      if (child->Deleted()) continue;
      if (child->IsCheckedOut() != 0)
        benchmark::DoNotOptimize(child->Checkouts()->Item(1)->Username());
      benchmark::DoNotOptimize(child.As<ssapi::IVSSItem2>()->Links()->Count());
    }
  }
  state.counters["files"] = files;
}

BENCHMARK(OpenExplorer)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByColumn)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkProject)->Unit(benchmark::kMillisecond);

// Prints the runs as usual, then opening against its peer (medians, or single runs).
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    if (Has("OpenExplorer") && Has("WalkProject"))
      std::printf("open explorer: %.1f ms; automation walk: %.1f ms; ratio %.2f\n",
                  Time("OpenExplorer"), Time("WalkProject"),
                  Time("OpenExplorer") / Time("WalkProject"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  return qrv::bench::RunBenchmarks(argc, argv, "explorer", Prepare, reporter,
                                   qrv::DestroySingletonRegistry);
}
