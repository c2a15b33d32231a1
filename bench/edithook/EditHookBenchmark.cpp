// The editor hook's status refresh, which runs after every paint of a code editor: the item of the
// IDE's current file looked up afresh, its SourceSafe state and the panel's text, in a database of
// 100,000 files.
//   StatusRefresh/<state>   TEditHookComp::UpdateStatusText on a file in each state the panel
//                           shows (checked in; checked out; checked out to two others; not in
//                           SourceSafe)
//   LookupFloor             the automation look-up it stands on: VSSItem + IsCheckedOut
//   PaintOfHookedEditor     a WM_PAINT through the editor control's window procedure with the hook
//   PaintOfPlainEditor      the same paint of an editor window without the hook
// Run from the release build: bin/bench_edithook [--work DIR] [--benchmark_repetitions=5]
// --work keeps the database in DIR; one that bench_items or bench_ssapi made there is used as it
// is, with the colleagues' check-outs added.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IdeWindows.h"
#include "addin/core/Globals.h"
#include "addin/core/Singleton.h"
#include "addin/ide/TEditHookComp.h"
#include "addin/sourcesafe/TQRVActiveFiles.h"
#include "addin/sourcesafe/TQRVActiveProjects.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVProject.h"
#include "hostide/HostVariant.h"
#include "sourcesafe/Engine.h"
#include "support/ItemDatabase.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "support/TiedProject.h"
#include "vcl/Forms.h"
#include "vcl/StatusBar.h"
#include "vcl/Windows.h"
#include "win/Drives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProject = 7;  // the IDE's project: $/P7 in C:\Work\P7

// The editor's files, one per state the panel shows. Every 50th file is checked out to the
// benchmark's user (Admin); two colleagues share a check-out of another.
constexpr int kCheckedIn = 1;
constexpr int kCheckedOut = 50;
constexpr int kCheckedOutToOthers = 3;
constexpr const char* kNotInSourceSafe = "Notes.pas";
const char* const kColleagues[] = {"Priya", "Marek"};

fs::path root;

std::string Name(int i) { return qrv::bench::ItemName(i); }

std::string Spec(int i) { return "$/P" + std::to_string(kProject) + "/" + Name(i); }

// The colleagues and their shared check-out, added once.
void AddColleagues() {
  auto admin = sourcesafe::TDatabase::Open(root / "db", "Admin", "");
  const std::vector<std::string> users = admin->Users();
  for (const char* name : kColleagues)
    if (std::find(users.begin(), users.end(), name) == users.end()) admin->AddUser(name, "");
  const sourcesafe::TItemId file = admin->Lookup(Spec(kCheckedOutToOthers)).id;
  if (!admin->Checkouts(file).empty()) return;
  for (const char* name : kColleagues) {
    auto colleague = sourcesafe::TDatabase::Open(root / "db", name, "");
    sourcesafe::TCheckoutOptions options;
    options.mode = sourcesafe::TCheckoutMode::Multiple;
    options.getLocalCopy = false;
    colleague->Checkout(file, (root / name / Name(kCheckedOutToOthers)).string(), options);
  }
}

std::string Folder() { return "C:\\Work\\P" + std::to_string(kProject) + "\\"; }

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  // The same database as bench_items makes, so that one --work folder serves both.
  qrv::bench::PrepareItemDatabase(run);
  AddColleagues();
  // The IDE's project, tied to $/P7, and the editor's files.
  const fs::path folder = win::ToHostPath(Folder());
  qrv::bench::WriteTiedProject(folder, "P" + std::to_string(kProject), root / "db" / "srcsafe.ini");
  for (int number : {kCheckedIn, kCheckedOut, kCheckedOutToOthers})
    std::ofstream(folder / Name(number), std::ios::binary) << "unit u;\r\n";
  std::ofstream(folder / kNotInSourceSafe, std::ios::binary) << "unit Notes;\r\n";
  qrv::bench::LogInAsAdmin();
}

struct TCase {
  std::string file;
  std::string panel;  // what the panel must read
};

std::vector<TCase> Cases() {
  return {{Folder() + Name(kCheckedIn), "Checked in"},
          {Folder() + Name(kCheckedOut), "Checked out"},
          {Folder() + Name(kCheckedOutToOthers), "Checked out to Priya,.."},
          {Folder() + kNotInSourceSafe, "Not in SourceSafe"}};
}

// The IDE with its windows (no version-control client loaded), the project and the editor's
// files open, the client's trackers, and the hook in the first file's editor window, which
// follows the IDE's current file as the add-in's one hook per window does.
struct TEditor {
  hostide::TIdeWindows windows{*hostide::FindHostVariant("D3")};
  std::unique_ptr<qrv::TQRVActiveProjects> projects;
  std::unique_ptr<qrv::TQRVActiveFiles> files;
  vcl::TCustomForm* hooked = nullptr;
  vcl::TCustomForm* plain = nullptr;
  qrv::TEditHookComp* hook = nullptr;

  TEditor() {
    hostide::TIde& ide = windows.Ide();
    qrv::QRVGlobals()->ToolServices = ide.ToolServices();
    if (!ide.OpenProject(Folder() + "P" + std::to_string(kProject) + ".dpr")) std::abort();
    for (const TCase& c : Cases())
      if (!ide.OpenFile(c.file)) std::abort();
    projects = qrv::QRVFactory()->CreateActiveProjects();
    files = qrv::QRVFactory()->CreateActiveFiles(projects.get());
    hooked = FindEditWindow(Cases()[0].file);
    plain = FindEditWindow(Cases()[1].file);
    hook = qrv::QRVFactory()->CreateEditHook(hooked);
    hook->Init(files.get(), projects.get(), nullptr);
    hook->SetName(qrv::TEditHookComp::ComponentName);
    if (!hook->StatusPanel() || !hook->EditorControl()) {
      std::fprintf(stderr, "the hook found no status bar or editor control\n");
      std::abort();
    }
  }
  ~TEditor() {
    delete hook;
    windows.Shutdown();
    files.reset();
    projects.reset();
    qrv::QRVGlobals()->ToolServices = nullptr;
  }

  static vcl::TCustomForm* FindEditWindow(const std::string& file) {
    for (int i = 0; i < vcl::Screen()->FormCount(); ++i) {
      vcl::TCustomForm* form = vcl::Screen()->Forms(i);
      if (form->ClassName() == "TEditWindow" && form->Caption() == file) return form;
    }
    std::fprintf(stderr, "no editor window for %s\n", file.c_str());
    std::abort();
  }

  // Makes the file the IDE's current one and checks that the panel reads what it should.
  void Switch(const TCase& c, benchmark::State& state) {
    windows.Ide().SetCurrentFile(c.file);
    hook->UpdateStatusText();
    if (hook->StatusPanel()->Text() != c.panel)
      state.SkipWithError(
          ("the panel reads \"" + hook->StatusPanel()->Text() + "\", not \"" + c.panel + "\"")
              .c_str());
  }
};

void StatusRefresh(benchmark::State& state) {
  TEditor editor;
  const TCase c = Cases()[static_cast<std::size_t>(state.range(0))];
  editor.Switch(c, state);
  for (auto _ : state) editor.hook->UpdateStatusText();
  state.SetLabel(c.panel);
  state.SetItemsProcessed(state.iterations());
}

void LookupFloor(benchmark::State& state) {
  TEditor editor;
  auto database = editor.projects->GetCurrentProject()->GetDatabase();
  const std::string spec = "/P" + std::to_string(kProject) + "/" + Name(kCheckedIn);
  int checkedOut = 0;
  for (auto _ : state) {
    auto item = database->VSSItem(spec, false);
    checkedOut += item->IsCheckedOut() != ssapi::VSSFILE_NOTCHECKEDOUT;
  }
  benchmark::DoNotOptimize(checkedOut);
  state.SetItemsProcessed(state.iterations());
}

void Paint(benchmark::State& state, bool hooked) {
  TEditor editor;
  editor.Switch(Cases()[0], state);
  vcl::TCustomForm* window = hooked ? editor.hooked : editor.plain;
  vcl::HWND control = nullptr;
  for (int i = 0; i < window->ComponentCount(); ++i)
    if (window->Components(i)->ClassName() == "TEditControl")
      control = static_cast<vcl::TWinControl*>(window->Components(i))->Handle();
  for (auto _ : state) vcl::SendMessage(control, vcl::WM_PAINT);
  state.SetItemsProcessed(state.iterations());
}

void PaintOfHookedEditor(benchmark::State& state) { Paint(state, true); }
void PaintOfPlainEditor(benchmark::State& state) { Paint(state, false); }

BENCHMARK(StatusRefresh)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookupFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintOfHookedEditor)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintOfPlainEditor)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual, then each refresh per second against the goal of 10,000 and the
// ratios to the look-up floor and of the hooked paint to the plain one.
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    const double floor = Has("LookupFloor") ? Time("LookupFloor") : 0;
    for (const auto& [name, time] : Times()) {
      if (name.rfind("StatusRefresh", 0) != 0) continue;
      std::printf("%s (%s): %.0f refreshes/s (goal 10000)", name.c_str(), Label(name).c_str(),
                  1e6 / time);
      if (floor > 0) std::printf(", %.2f x the look-up floor", time / floor);
      std::printf("\n");
    }
    if (Has("PaintOfHookedEditor") && Has("PaintOfPlainEditor"))
      std::printf("paint with the hook / without: %.2f\n",
                  Time("PaintOfHookedEditor") / Time("PaintOfPlainEditor"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  return qrv::bench::RunBenchmarks(argc, argv, "edithook", Prepare, reporter,
                                   qrv::DestroySingletonRegistry);
}
