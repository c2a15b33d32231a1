// The part of every benchmark program that is not a measurement: its work folder (--work DIR, or
// a temporary one), the Windows environment laid out in it, and Google Benchmark's run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

  // Unless Root()/marker says that a --work folder holds it already, makes the database anew in
  // Root()/db with make, then writes the marker and "<what make returns> made in <s> s" on stderr.
  void MakeOnce(const std::string& marker, const std::function<std::string()>& make) const;

  // Runs the benchmarks chosen on the command line, printing through reporter.
  void Run(benchmark::BenchmarkReporter& reporter) const;

 private:
  std::filesystem::path root_;
  bool keep_ = false;
};

// The whole of a benchmark's main(): prepare lays out what the benchmarks measure, reporter prints
// them, finish lets go of what they leave (singletons, databases) before the work folder goes.
int RunBenchmarks(int argc, char** argv, const std::string& name,
                  const std::function<void(const TBenchRun&)>& prepare,
                  benchmark::BenchmarkReporter& reporter, const std::function<void()>& finish,
                  bool workOption = true);

// The folder of the running program, where SS.EXE and SSAPI.DLL are built.
std::filesystem::path ProgramFolder();

// SSUSER and SSPWD of the Windows environment: Admin with no password, so nothing asks.
void LogInAsAdmin();

// Seconds from started to now, for the set-up's "made in" lines on stderr.
double SecondsSince(std::chrono::steady_clock::time_point started);

}  // namespace qrv::bench
