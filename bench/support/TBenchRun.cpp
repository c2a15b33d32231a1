/*
 * Carries a benchmark program from its command line to its cleanup. The constructor settles the
 * work folder, the caller's prepare step fills it, the chosen benchmarks run, and the destructor
 * deletes the folder unless --work named it. Expensive data is guarded by marker files, which pay
 * off only in a kept folder.
 */
#include "support/TBenchRun.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ssapi/Activation.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/EnvironmentVariables.h"
#include "win/Module.h"

namespace qrv::bench {

namespace fs = std::filesystem;

TBenchRun::TBenchRun(int& argc, char** argv, const std::string& name, bool workOption) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Takes Google Benchmark's own options out of argv and lowers argc, so the loop below sees only
  // the rest.
  benchmark::Initialize(&argc, argv);
  const char* work = nullptr;
  // The last --work wins; one without a value after it is ignored.
  for (int i = 1; workOption && i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--work") work = argv[i + 1];
  if (work) {
    root_ = fs::absolute(work);
    keep_ = true;
    fs::create_directories(root_);
  } else {
    std::string pattern = (fs::temp_directory_path() / ("qrv-bench-" + name + "-XXXXXX")).string();
    // mkdtemp writes the real name over the X's in place, so pattern then holds the created
    // folder.
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
  }
}

TBenchRun::~TBenchRun() {
  if (keep_) return;
  std::error_code ignored;
  // The walk reaches a folder before its contents, so the added rights let it descend and let
  // remove_all empty the folder.
  for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
}

void TBenchRun::LayOutWindows() const {
  fs::create_directories(root_ / "prefix" / "drive_c");
  win::SetEnvironmentPrefix(root_ / "prefix");
  win::HMODULE server = win::LoadLibrary(win::ToWindowsPath(ProgramFolder() / "SSAPI.DLL"));
  auto registerServer = reinterpret_cast<ssapi::DllRegisterServerProc>(
      win::GetProcAddress(server, "DllRegisterServer"));
  if (!registerServer || registerServer() != ssapi::S_OK) std::abort();
}

void TBenchRun::MakeOnce(const std::string& marker,
                         const std::function<std::string()>& make) const {
  if (fs::exists(root_ / marker)) return;
  auto started = std::chrono::steady_clock::now();
  std::error_code ignored;
  fs::remove_all(root_ / "db", ignored);  // what an interrupted run left
  const std::string what = make();
  // Written only after make returns: if make throws or is interrupted, no marker exists and the
  // next run starts again.
  std::ofstream(root_ / marker) << "1\n";
  std::fprintf(stderr, "%s made in %.1f s\n", what.c_str(), SecondsSince(started));
}

void TBenchRun::Run(benchmark::BenchmarkReporter& reporter) const {
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

int RunBenchmarks(int argc, char** argv, const std::string& name,
                  const std::function<void(const TBenchRun&)>& prepare,
                  benchmark::BenchmarkReporter& reporter, const std::function<void()>& finish,
                  bool workOption) {
  TBenchRun run(argc, argv, name, workOption);
  prepare(run);
  run.Run(reporter);
  // Must come before run goes out of scope, since its destructor may delete the files that finish
  // still has to release.
  if (finish) finish();
  return 0;
}

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

double SecondsSince(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void LogInAsAdmin() {
  win::SetEnvironmentVariable("SSUSER", std::string("Admin"));
  win::SetEnvironmentVariable("SSPWD", std::string());
}

}  // namespace qrv::bench
