// The operations on a real database and real files:
//   GetOperation      the 1,000 files of 10 KB of $/Get through the add-in's get operation, with
//                     its log window (offscreen), into an empty working folder
//   GetThroughSSAPI   not a goal: the same gets on SourceSafe's items, without operation and log
//   CopyWithCpR       its peer: cp -R of the same 1,000 files into an empty folder
//   CheckInOperation  100 checked-out, changed files of $/CheckIn through the check-in operation
//   CheckInWithSSExe  its peer: the same through SS.EXE Checkin naming all 100 in one command
// Run from the release build: bin/bench_operations [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/core/Singleton.h"
#include "addin/operations/TQRVExecuteFactory.h"
#include "addin/sourcesafe/TQRVFactory.h"
#include "addin/sourcesafe/TQRVItem.h"
#include "addin/sourcesafe/TQRVItems.h"
#include "ssapi/Activation.h"
#include "support/TBenchRun.h"
#include "support/TMedianReporter.h"
#include "win/Drives.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGetFiles = 1000;
constexpr int kCheckInFiles = 100;
constexpr int kFileSize = 10 * 1024;

fs::path root;
fs::path bin;
ssapi::ComPtr<ssapi::IVSSDatabase> database;

std::string Name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.pas", i);
  return name;
}

std::string Content(int i, const char* tag) {
  std::string text = "unit F" + std::to_string(i) + "; { " + tag + " }\r\n";
  while (text.size() < kFileSize) text += "  // a line of the unit, to make it 10 KB\r\n";
  text.resize(kFileSize);
  return text;
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

fs::path Host(const std::string& windowsPath) { return win::ToHostPath(windowsPath); }

void Prepare(const qrv::bench::TBenchRun& run) {
  root = run.Root();
  bin = qrv::bench::ProgramFolder();
  run.LayOutWindows();
  setenv("QRV_PREFIX", (root / "prefix").c_str(), 1);  // for SS.EXE, started as a process
  const std::string mkss = "'" + (bin / "SS.EXE").string() + "' MkSS 'C:\\Data' '' >/dev/null";
  if (std::system(mkss.c_str()) != 0) std::abort();
  setenv("SSDIR", "C:\\Data", 1);
  setenv("SSUSER", "Admin", 1);
  setenv("SSPWD", "", 1);
  database = ssapi::CreateVSSDatabase();
  database->Open("C:\\Data\\srcsafe.ini", "Admin", "");

  // $/Get: 1,000 files added from C:\Source, its working folder C:\Work\Get; the same files in
  // C:\Source stay as cp -R's source.
  auto started = std::chrono::steady_clock::now();
  fs::create_directories(Host("C:\\Source"));
  fs::create_directories(Host("C:\\Work\\CheckIn"));
  auto get = database->VSSItem("$/", false)->NewSubproject("Get", "");
  for (int i = 0; i < kGetFiles; ++i) {
    Write(Host("C:\\Source\\" + Name(i)), Content(i, "first"));
    get->Add("C:\\Source\\" + Name(i), "", 0);
  }
  get->SetLocalSpec("C:\\Work\\Get");
  auto checkIn = database->VSSItem("$/", false)->NewSubproject("CheckIn", "");
  for (int i = 0; i < kCheckInFiles; ++i) {
    Write(Host("C:\\Work\\CheckIn\\" + Name(i)), Content(i, "first"));
    checkIn->Add("C:\\Work\\CheckIn\\" + Name(i), "", 0);
  }
  checkIn->SetLocalSpec("C:\\Work\\CheckIn");
  std::fprintf(stderr, "database of %d files made in %.1f s\n", kGetFiles + kCheckInFiles,
               qrv::bench::SecondsSince(started));
}

// The files of a project as the add-in's items.
std::unique_ptr<qrv::TQRVItems> ItemsOf(const std::string& project, int count) {
  auto items = qrv::QRVFactory()->CreateItems();
  for (int i = 0; i < count; ++i)
    items->Add(qrv::QRVFactory()->CreateItemFromVCS(
        database->VSSItem(project + "/" + Name(i), false), database));
  return items;
}

void EmptyFolder(const fs::path& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
}

void GetOperation(benchmark::State& state) {
  auto items = ItemsOf("$/Get", kGetFiles);
  for (auto _ : state) {
    state.PauseTiming();
    EmptyFolder(Host("C:\\Work\\Get"));
    state.ResumeTiming();
    qrv::TExecutePtr<qrv::TQRVExecute> op = qrv::QRVExecuteFactory()->CreateGet();
    op->SetItems(items.get());
    op->Execute("");
    op.reset();
  }
  if (fs::file_size(Host("C:\\Work\\Get\\" + Name(kGetFiles - 1))) != kFileSize) std::abort();
}

// Not a goal: the same gets called on SourceSafe's items directly, without the operation and its
// log, to show where the operation's time goes.
void GetThroughSSAPI(benchmark::State& state) {
  std::vector<ssapi::ComPtr<ssapi::IVSSItem>> items;
  for (int i = 0; i < kGetFiles; ++i) items.push_back(database->VSSItem("$/Get/" + Name(i), false));
  for (auto _ : state) {
    state.PauseTiming();
    EmptyFolder(Host("C:\\Work\\Get"));
    state.ResumeTiming();
    for (int i = 0; i < kGetFiles; ++i) {
      std::string local = "C:\\Work\\Get\\" + Name(i);
      items[static_cast<std::size_t>(i)]->Get(local, 0);
    }
  }
}

void CopyWithCpR(benchmark::State& state) {
  const std::string command =
      "cp -R '" + Host("C:\\Source").string() + "' '" + Host("C:\\Work\\Copy").string() + "'";
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    fs::remove_all(Host("C:\\Work\\Copy"), ignored);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) std::abort();
  }
}

// Checks the files out and changes each (not timed).
void CheckOutAndChange(int round) {
  auto checkIn = database->VSSItem("$/CheckIn", false);
  for (int i = 0; i < kCheckInFiles; ++i) {
    const std::string local = "C:\\Work\\CheckIn\\" + Name(i);
    database->VSSItem("$/CheckIn/" + Name(i), false)->Checkout("", local, 0);
    Write(Host(local), Content(i, ("round " + std::to_string(round)).c_str()));
  }
}

int round_ = 0;

void CheckInOperation(benchmark::State& state) {
  auto items = ItemsOf("$/CheckIn", kCheckInFiles);
  for (auto _ : state) {
    state.PauseTiming();
    CheckOutAndChange(++round_);
    state.ResumeTiming();
    qrv::TExecutePtr<qrv::TQRVExecute> op = qrv::QRVExecuteFactory()->CreateCheckIn();
    op->SetItems(items.get());
    op->Execute("changed");
    op.reset();
  }
  if (database->VSSItem("$/CheckIn/" + Name(0), false)->IsCheckedOut() != 0) std::abort();
}

void CheckInWithSSExe(benchmark::State& state) {
  std::string command = "'" + (bin / "SS.EXE").string() + "' Checkin";
  for (int i = 0; i < kCheckInFiles; ++i) command += " '$/CheckIn/" + Name(i) + "'";
  command += " '-Cchanged' >/dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    CheckOutAndChange(++round_);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) std::abort();
  }
  if (database->VSSItem("$/CheckIn/" + Name(0), false)->IsCheckedOut() != 0) std::abort();
}

BENCHMARK(GetOperation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GetThroughSSAPI)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopyWithCpR)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CheckInOperation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CheckInWithSSExe)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual and the two ratios of the medians (or single runs) last.
class TRatioReporter : public qrv::bench::TMedianReporter {
 public:
  void Finalize() override {
    TMedianReporter::Finalize();
    PrintRatio("GetOperation", "CopyWithCpR");
    PrintRatio("CheckInOperation", "CheckInWithSSExe");
  }
};

}  // namespace

int main(int argc, char** argv) {
  TRatioReporter reporter;
  // Always a fresh database: the operations change it, so there is no --work.
  return qrv::bench::RunBenchmarks(
      argc, argv, "ops", Prepare, reporter,
      [] {
        database = {};
        qrv::DestroySingletonRegistry();
      },
      false);
}
