// The history window over $/H/Main.pas, a file of 10,000 versions (a file label every 1,000
// versions, a project label above it):
//   OpenHistory       the window made, its file list filled, the file selected so that every
//                     version is listed, shown and painted, as "Show Histor&y..." does; the goal is
//                     under a second
//   ReadVersions      its peer: the same versions read through SourceSafe's automation alone
//                     (number, user, date, action, label and item of each), without a window
// Run from the release build: bin/bench_history [--work DIR] [--benchmark_repetitions=5]
// --work keeps the database in DIR between runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "addin/viewers/TFrmHistory.h"
#include "hostide/HostVariant.h"
#include "hostide/Ide.h"
#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "support/TiedProject.h"
#include "vcl/Forms.h"
#include "win/Drives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kVersions = 10000;
constexpr const char* kProjectFile = "C:\\Work\\H\\H.dpr";
constexpr const char* kLocal = "C:\\Work\\H\\Main.pas";

fs::path root;

void WriteVersion(const fs::path& file, int version) {
  fs::remove(file);
  std::ofstream(file, std::ios::binary) << "unit Main;\r\n// version " << version << "\r\nend.\r\n";
}

std::string MakeDatabase() {
  sourcesafe::TDatabase::Create(root / "db");
  auto engine = sourcesafe::TDatabase::Open(root / "db", "Admin", "");
  auto project = engine->NewProject(engine->Root().id, "H", "");
  const fs::path file = root / "source" / "Main.pas";
  fs::create_directories(file.parent_path());
  WriteVersion(file, 1);
  const auto item = engine->AddFile(project.id, file.string(), {});
  for (int version = 2; version <= kVersions; ++version) {
    sourcesafe::TCheckoutOptions out;
    out.getLocalCopy = false;
    engine->Checkout(item.id, file.string(), out);
    WriteVersion(file, version);
    sourcesafe::TCheckinOptions in;
    in.comment = "change " + std::to_string(version);
    engine->Checkin(item.id, file.string(), in);
    if (version % 1000 == 0)
      engine->Label(item.id, 0, "Build " + std::to_string(version / 1000), "");
  }
  engine->Label(project.id, 0, "Release", "");
  return "database of a file of " + std::to_string(kVersions) + " versions";
}

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  run.LayOutWindows();
  run.MakeOnce("history-complete", MakeDatabase);
  // The IDE's project tied to $/H, with the file's local copy.
  const fs::path folder = win::ToHostPath("C:\\Work\\H");
  qrv::bench::WriteTiedProject(folder, "H", root / "db" / "srcsafe.ini");
  WriteVersion(folder / "Main.pas", kVersions);
  qrv::bench::LogInAsAdmin();
}

// The IDE's tool services, the project and the command's file list, as the menu hands them over.
struct TCommand {
  hostide::TIde ide{*hostide::FindHostVariant("D3")};
  std::unique_ptr<qrv::TQRVProject> project;
  std::unique_ptr<qrv::TQRVItems> files;

  TCommand() {
    qrv::QRVGlobals()->ToolServices = ide.ToolServices();
    project = qrv::QRVFactory()->CreateProject(kProjectFile);
    files = qrv::QRVFactory()->CreateItems();
    files->Add(qrv::QRVFactory()->CreateItemFromFile(kLocal, project.get()));
    if (!files->GetItem(0)->GetVSSItem()) {
      std::fprintf(stderr, "%s is not found in SourceSafe\n", kLocal);
      std::abort();
    }
  }
  ~TCommand() {
    files.reset();
    project.reset();
    qrv::QRVGlobals()->ToolServices = nullptr;
  }
};

void OpenHistory(benchmark::State& state) {
  TCommand command;
  int rows = 0;
  for (auto _ : state) {
    qrv::TFormPtr<qrv::TFrmHistory> history = qrv::QRVFormFactory()->CreateFrmHistory();
    history->SetHistoryFiles(command.files.get(), command.project.get());
    history->SelectFile(*command.files);
    history->Show();
    history->lvHistory->Repaint();
    vcl::Application()->ProcessMessages();
    rows = history->lvHistory->Items()->Count();
  }
  state.counters["rows"] = rows;
}

void ReadVersions(benchmark::State& state) {
  TCommand command;
  int rows = 0;
  for (auto _ : state) {
    ssapi::ComPtr<ssapi::IVSSItem> item = command.files->GetItem(0)->GetVSSItem();
    ssapi::ComPtr<ssapi::IVSSVersions> versions = item->Versions(4096);
    std::size_t text = 0;
    rows = versions->Count();
    for (int i = 1; i <= rows; ++i) {
      ssapi::ComPtr<ssapi::IVSSVersion> version = versions->Item(i);
      text += std::to_string(version->VersionNumber()).size() + version->Username().size() +
              version->Action().size() + version->Label().size() +
              version->VSSItem()->Spec().size();
      benchmark::DoNotOptimize(version->Date());
    }
    benchmark::DoNotOptimize(text);
  }
  state.counters["rows"] = rows;
}

BENCHMARK(OpenHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadVersions)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and the ratio of the two medians (or single runs) last.
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    if (Has("OpenHistory") && Has("ReadVersions"))
      std::printf(
          "history window of %d versions: %.1f ms; versions read alone: %.1f ms; "
          "ratio %.2f\n",
          kVersions, Time("OpenHistory"), Time("ReadVersions"),
          Time("OpenHistory") / Time("ReadVersions"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  return qrv::bench::RunBenchmarks(argc, argv, "history", Prepare, reporter,
                                   qrv::DestroySingletonRegistry);
}
