// The project tree of a database of 10,000 projects (100 projects below the root, 99 sub-projects
// in each), as the tree dialogs show it:
//   ShowRootAndOpenOne  ShowProject("/") (the root filled and opened, so the level below it is
//                       read too) and then one project opened, as the user does first
//   FillWholeTree       its peer: the same tree filled completely at once (every node opened)
// Run from the release build: bin/bench_treedialogs [--work DIR] [--benchmark_repetitions=5]
// --work keeps the database in DIR between runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/core/Singleton.h"
#include "addin/sourcesafe/TFrmTree.h"
#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "win/Drives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTop = 100;
constexpr int kSub = 99;  // 100 + 100 * 99 = 10,000 projects
constexpr int kOpened = 42;

fs::path root;

std::string MakeDatabase() {
  sourcesafe::TDatabase::Create(root / "db");
  auto engine = sourcesafe::TDatabase::Open(root / "db", "Admin", "");
  for (int p = 0; p < kTop; ++p) {
    auto project = engine->NewProject(engine->Root().id, "P" + std::to_string(p), "");
    for (int s = 0; s < kSub; ++s) engine->NewProject(project.id, "S" + std::to_string(s), "");
  }
  return "database of " + std::to_string(kTop + kTop * kSub) + " projects";
}

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  run.LayOutWindows();
  run.MakeOnce("tree-complete", MakeDatabase);
}

ssapi::ComPtr<ssapi::IVSSDatabase> OpenDatabase() {
  auto database = ssapi::CreateVSSDatabase();
  database->Open(win::ToWindowsPath(root / "db" / "srcsafe.ini"), "Admin", "");
  return database;
}

int CountNodes(vcl::TTreeView& tree) { return tree.Items()->Count(); }

void ShowRootAndOpenOne(benchmark::State& state) {
  qrv::TFormPtr<qrv::TFrmTree> dialog(new qrv::TFrmTree(nullptr, OpenDatabase()));
  int nodes = 0;
  for (auto _ : state) {
    dialog->ShowProject("/");
    vcl::TTreeNode* project = dialog->FindProjectNode("/P" + std::to_string(kOpened));
    project->Expand(false);
    nodes = CountNodes(*dialog->tvProjects);
  }
  state.counters["nodes"] = nodes;
}

void FillWholeTree(benchmark::State& state) {
  qrv::TFormPtr<qrv::TFrmTree> dialog(new qrv::TFrmTree(nullptr, OpenDatabase()));
  int nodes = 0;
  for (auto _ : state) {
    dialog->ShowProject("/");
    dialog->tvProjects->FullExpand();
    nodes = CountNodes(*dialog->tvProjects);
  }
  state.counters["nodes"] = nodes;
}

BENCHMARK(ShowRootAndOpenOne)->Unit(benchmark::kMillisecond);
BENCHMARK(FillWholeTree)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints the runs as usual and the ratio of the two medians (or single runs) last.
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    if (Has("ShowRootAndOpenOne") && Has("FillWholeTree"))
      std::printf("show root and open one: %.1f ms; whole tree at once: %.1f ms; ratio %.3f\n",
                  Time("ShowRootAndOpenOne"), Time("FillWholeTree"),
                  Time("ShowRootAndOpenOne") / Time("FillWholeTree"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  return qrv::bench::RunBenchmarks(argc, argv, "tree", Prepare, reporter,
                                   qrv::DestroySingletonRegistry);
}
