// The part of every benchmark program that is not a measurement: its work folder (--work DIR, or
// a temporary one), the Windows environment laid out in it, and Google Benchmark's run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace qrv::bench {

class TBenchRun {
 public:
  // Reads Google Benchmark's options and --work DIR; without --work the folder is a new
  // qrv-bench-<name>-XXXXXX under the temporary directory. Qt runs offscreen unless told.
  // A benchmark that cannot start from a kept folder says so with workOption false: --work is
  // then left alone.
  TBenchRun(int& argc, char** argv, const std::string& name, bool workOption = true);
  // A temporary folder goes with its read-only copies; a --work folder stays for the next run.
  ~TBenchRun();
  TBenchRun(const TBenchRun&) = delete;
  TBenchRun& operator=(const TBenchRun&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  // The Windows prefix in Root()/prefix with its drive C:, and SSAPI.DLL registered from the
  // program's own folder, as the add-in finds it installed.
  void LayOutWindows() const;

  // Runs the benchmarks chosen on the command line, printing through reporter.
  void Run(benchmark::BenchmarkReporter& reporter) const;

 private:
  std::filesystem::path root_;
  bool keep_ = false;
};

// The folder of the running program, where SS.EXE and SSAPI.DLL are built.
std::filesystem::path ProgramFolder();

// SSUSER and SSPWD of the Windows environment: Admin with no password, so nothing asks.
void LogInAsAdmin();

// Seconds from started to now, for the set-up's "made in" lines on stderr.
double SecondsSince(std::chrono::steady_clock::time_point started);

}  // namespace qrv::bench
