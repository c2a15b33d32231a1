// The synchronize command on a project of 2,000 units (all in SourceSafe and in the IDE's project),
// 20 of them changed on the disk:
//   SynchronizeToDialog   RunSynchronize with its dialog: the list built (the SourceSafe tree, each
//                         file compared with its SourceSafe version, the IDE's units) and the
//                         dialog filled with the 20 rows; the robot closes it at once
//   ListWithoutCompare    its floor: the same SourceSafe tree and units listed, nothing compared
//   IsDifferentBySize     the stand-in's comparison of a changed file (its size differs)
//   IsDifferentEqual      its peer: an unchanged file, whose stored content must be read
// Run from the release build: bin/bench_synchronize [--work DIR] [--benchmark_repetitions=5]
// --work keeps the database and the project in DIR between runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/operations/QRVSynchronize.h"
#include "addin/operations/TFrmSynchronize.h"
#include "addin/operations/TQRVFileListBuilder.h"
#include "addin/operations/TQRVFileListBuilderFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "hostide/HostVariant.h"
#include "hostide/Ide.h"
#include "sourcesafe/Engine.h"
#include "ssapi/Activation.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "vcl/Robot.h"
#include "win/Drives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr int kChanged = 20;  // every 100th file
constexpr const char* kFolder = "C:\\Work\\Big\\";

fs::path root;

std::string Name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "u%04d", i);
  return name;
}
std::string Content(int i) {
  std::string text = "unit " + Name(i) + ";\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n";
  for (int line = 0; line < 40; ++line) text += "// line " + std::to_string(line) + "\r\n";
  return text + "end.\r\n";
}
bool Changed(int i) { return i % (kFiles / kChanged) == 0; }

std::string MakeProject() {
  sourcesafe::TDatabase::Create(root / "db");
  auto engine = sourcesafe::TDatabase::Open(root / "db", "Admin", "");
  const fs::path folder = win::ToHostPath(kFolder);
  fs::create_directories(folder);
  auto project = engine->NewProject(engine->Root().id, "Big", "");
  engine->SetWorkingFolder(project.id, "C:\\Work\\Big");
  std::string dpr = "program Big;\r\n\r\nuses\r\n  Forms";
  for (int i = 0; i < kFiles; ++i) {
    const fs::path file = folder / (Name(i) + ".pas");
    std::ofstream(file, std::ios::binary) << Content(i);
    engine->AddFile(project.id, file.string(), {});
    if (Changed(i)) {
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
      std::ofstream(file, std::ios::binary) << Content(i) << "// changed\r\n";
    }
    dpr += ",\r\n  " + Name(i) + " in '" + Name(i) + ".pas'";
  }
  std::ofstream(folder / "Big.dpr", std::ios::binary) << dpr << ";\r\n\r\nbegin\r\nend.\r\n";
  engine->AddFile(project.id, (folder / "Big.dpr").string(), {});
  std::ofstream(folder / "vss.qrv", std::ios::binary)
      << "[Big.dpr]\r\nSCPATH=$/Big\r\nSCDB=" << win::ToWindowsPath(root / "db" / "srcsafe.ini")
      << "\r\n";
  return "project of " + std::to_string(kFiles) + " files";
}

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  run.LayOutWindows();
  run.MakeOnce("synchronize-complete", MakeProject);
  qrv::bench::LogInAsAdmin();
}

// The IDE with the project open and its association.
struct TWorkspace {
  hostide::TIde ide{*hostide::FindHostVariant("D3")};
  std::unique_ptr<qrv::TQRVProject> project;

  TWorkspace() {
    qrv::QRVGlobals()->ToolServices = ide.ToolServices();
    if (!ide.OpenProject(std::string(kFolder) + "Big.dpr")) std::abort();
    project = qrv::QRVFactory()->CreateProject(std::string(kFolder) + "Big.dpr");
    if (!project->HasVSSProject()) {
      std::fprintf(stderr, "the project is not tied to SourceSafe\n");
      std::abort();
    }
  }
  ~TWorkspace() {
    project.reset();
    qrv::QRVGlobals()->ToolServices = nullptr;
  }
};

void SynchronizeToDialog(benchmark::State& state) {
  TWorkspace workspace;
  for (auto _ : state) {
    vcl::TRobot robot;
    robot.OnFailure = [](const std::string& message) {
      std::fprintf(stderr, "%s\n", message.c_str());
      std::abort();
    };
    robot.ExpectForm("TFrmSynchronize", [](vcl::TCustomForm& form) {
      const int rows = static_cast<qrv::TFrmSynchronize&>(form).vlbFileList->Count();
      if (rows != kChanged) {
        std::fprintf(stderr, "%d rows instead of %d\n", rows, kChanged);
        std::abort();
      }
      form.SetModalResult(vcl::mrCancel);
    });
    qrv::RunSynchronize(workspace.project.get(), nullptr, true);
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void ListWithoutCompare(benchmark::State& state) {
  TWorkspace workspace;
  for (auto _ : state) {
    int count = 0;
    for (auto create : {&qrv::TQRVFileListBuilderFactory::CreateAllVCSFilesBuilder,
                        &qrv::TQRVFileListBuilderFactory::CreateAllLocalFilesBuilder}) {
      std::unique_ptr<qrv::TQRVFileListBuilder> builder =
          (qrv::QRVFileListBuilderFactory()->*create)();
      std::unique_ptr<qrv::TQRVItems> list = qrv::QRVFactory()->CreateItems();
      builder->SetContext(workspace.project.get(), nullptr);
      builder->Build(*list);
      count += list->Count();
    }
    if (count != 2 * (kFiles + 1)) {
      std::fprintf(stderr, "%d files listed instead of %d\n", count, 2 * (kFiles + 1));
      std::abort();
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void Compare(benchmark::State& state, bool changed) {
  auto database = ssapi::CreateVSSDatabase();
  database->Open(win::ToWindowsPath(root / "db" / "srcsafe.ini"), "Admin", "");
  std::vector<std::pair<ssapi::ComPtr<ssapi::IVSSItem>, std::string>> files;
  for (int i = 1; i < kFiles && files.size() < kChanged; ++i)
    if (Changed(i) == changed)
      files.emplace_back(database->VSSItem("$/Big/" + Name(i) + ".pas", false),
                         std::string(kFolder) + Name(i) + ".pas");
  std::size_t next = 0;
  int different = 0;
  for (auto _ : state) {
    auto& [item, local] = files[next++ % files.size()];
    different += item->IsDifferent(local);
  }
  if ((different != 0) != changed) std::abort();
  state.SetItemsProcessed(state.iterations());
}

void IsDifferentBySize(benchmark::State& state) { Compare(state, true); }
void IsDifferentEqual(benchmark::State& state) { Compare(state, false); }

BENCHMARK(SynchronizeToDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(ListWithoutCompare)->Unit(benchmark::kMillisecond);
BENCHMARK(IsDifferentBySize)->Unit(benchmark::kMicrosecond);
BENCHMARK(IsDifferentEqual)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and the ratio of each pair's medians (or single runs) last.
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    const std::pair<const char*, const char*> pairs[] = {
        {"SynchronizeToDialog", "ListWithoutCompare"}, {"IsDifferentBySize", "IsDifferentEqual"}};
    for (const auto& [subject, peer] : pairs)
      if (Has(subject) && Has(peer))
        std::printf("%s / %s: ratio %.2f\n", subject, peer, Time(subject) / Time(peer));
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  return qrv::bench::RunBenchmarks(argc, argv, "sync", Prepare, reporter,
                                   qrv::DestroySingletonRegistry);
}
